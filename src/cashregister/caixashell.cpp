/*
 * Connects the cash register to the shell. It reports the session's open register number and
 * checks that the register is still open, closing every screen of the main window when a guard
 * reports it closed. It also builds the two search requests the register screen uses and reprints
 * the copy of the last closed register. registrar then installs the two menu actions and the
 * shell's register hook. Before those actions are installed, an empty search function in the
 * dependencies is replaced by one that opens the program's own search window.
 */
#include "cashregister/caixashell.h"

#include "cashregister/f_caixa.h"
#include "cashregister/guardacaixa.h"
#include "cashregister/saida.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "documents/textprinter.h"
#include "platform/prompter.h"
#include "search/p_procur.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "shell/tela.h"

namespace pdv::cashregister {

// Without a database or session, and also when the lookup itself fails (valueOr), the answer is 0,
// so 0 means both "none open" and "could not be read".
qint64 Caixa_Aberto(shell::AppContext &ctx)
{
    if (!ctx.db || !ctx.sessao)
        return 0;
    return cashregister::Caixa_Aberto(*ctx.db, alvoDaSessao(*ctx.sessao)).valueOr(0);
}

void fecharTelas(shell::AppContext &ctx)
{
    if (!ctx.janela)
        return;
    for (shell::Tela *tela : ctx.janela->telas())
        tela->Fechar_Tela();
}

bool Verificar_Caixa_Aberto(shell::AppContext &ctx)
{
    // Without a database, session or prompter, the register counts as closed and no screen is
    // touched.
    if (!ctx.db || !ctx.sessao || !ctx.prompter)
        return false;
    GuardaCaixa guarda(*ctx.db, *ctx.sessao, *ctx.prompter);
    // The connection dies with the guard at the return, so screens are closed only if caixaFechado
    // is emitted during Verificar_Caixa_Aberto itself.
    QObject::connect(&guarda, &GuardaCaixa::caixaFechado, [&ctx] { fecharTelas(ctx); });
    return guarda.Verificar_Caixa_Aberto();
}

search::SearchRequest pesquisaUsuarios()
{
    search::SearchRequest p;
    p.columns = {{QStringLiteral("Código"), 700}, {QStringLiteral("Nome"), 3900}, {QStringLiteral("Abreviação"), 2000}};
    p.select = QStringLiteral("Codigo, Nome, Abreviacao");
    p.from = QStringLiteral("Usuario");
    p.fields = {QStringLiteral("Abreviacao"), QStringLiteral("Nome")};
    // A dismissed employee runs no register.
    p.condition = QStringLiteral("(Demitido IS NULL OR Demitido <> 'S')");
    p.orderBy = QStringLiteral("Nome ASC");
    return p;
}

search::SearchRequest pesquisaContasPagar()
{
    using F = search::SearchFormat;
    search::SearchRequest p;
    p.columns = {{QStringLiteral("Código"), 700},
                 {QStringLiteral("Fornecedor"), 3000},
                 {QStringLiteral("Doc. Mercantil"), 1500},
                 {QStringLiteral("Parcela"), 900},
                 {QStringLiteral("Vencimento"), 1200, F::Date},
                 {QStringLiteral("Conta Contábil"), 2000},
                 {QStringLiteral("Valor"), 1200, F::Money}};
    p.select =
        QStringLiteral("P.Codigo, F.Razao_Social, P.N_Doc_Merc, P.Parcela, P.Data_Vencimento, CC.Descricao, P.Valor");
    p.from = QStringLiteral("(Contas_Pagar P INNER JOIN Fornecedor F ON F.Codigo = P.Codigo_Fornecedor) "
                            "INNER JOIN Conta_Contabil CC ON CC.Codigo = P.Conta_Contabil");
    p.fields = {QStringLiteral("F.Razao_Social"), QStringLiteral("P.Codigo")};
    // A bill already paid cannot be paid again: it is not offered.
    p.condition = QStringLiteral("(P.Pago IS NULL OR P.Pago <> 'S')");
    // Sorting by document and then installment keeps one document's installments together and in
    // order.
    p.orderBy = QStringLiteral("P.N_Doc_Merc ASC, P.Parcela ASC");
    return p;
}

void Reimprimir_Ultimo_Caixa(shell::AppContext &ctx)
{
    Prompter &prompter = *ctx.prompter;
    // Cancel is the default answer, and any answer other than OK ends without reading the file.
    if (prompter.ask(Message{kPressioneOk, kProductName, Icon::Information, Buttons::OkCancel, Answer::Cancel})
        != Answer::Ok)
        return;
    // The result is nested: an outer failure is a read error, and an outer success holding no
    // value means the file was not found.
    auto linhas = lerUltimoCaixa(ctx.settings->pathBanco() + kArquivoUltimoCaixa);
    if (!linhas) {
        prompter.error(linhas.message());
        return;
    }
    if (!linhas->has_value()) {
        prompter.warn(kArquivoCaixaNaoEncontrado);
        return;
    }
    // Only a failed print is reported; a successful one says nothing.
    if (Status s = imprimirTexto(*ctx.settings, **linhas); !s)
        prompter.error(s.message());
}

void registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks, DependenciasCaixa deps)
{
    // deps is a by-value copy, so filling the default here does not change the caller's. The
    // lambda holds ctx by reference, so ctx must outlive every use of the search.
    if (!deps.pesquisar)
        deps.pesquisar = [&ctx](QWidget *pai, const search::SearchRequest &p, const QString &inicial) {
            return search::procurar(search::ambientePesquisa(ctx), *ctx.prompter, p, inicial, false, pai);
        };
    // Each action copies deps. The register screen refuses to open while the session has a sale in
    // progress.
    telas.registrarAcao(QStringLiteral("mnuF_Caixa"), [deps](shell::AppContext &c) {
        if (c.sessao && c.sessao->vendaEmAndamento) {
            c.prompter->error(kTermineVenda, QStringLiteral("Aviso"));
            return;
        }
        auto *tela = new F_Caixa(c, deps);
        // With a main window, the screen goes through abrirTela. Without one, it is shown as a
        // window of its own.
        if (c.janela)
            c.janela->abrirTela(tela);
        else
            tela->show();
    });
    telas.registrarAcao(QStringLiteral("mnuR_Caixa"), [](shell::AppContext &c) { Reimprimir_Ultimo_Caixa(c); });
    // The hook always goes through the AppContext overload, so missing database or session still
    // yields 0.
    hooks.caixaAberto = [](shell::AppContext &c) { return Caixa_Aberto(c); };
}

} // namespace pdv::cashregister
