/*
 * Runs at start-up to offer recording a sale that was paid but not recorded before an
 * interruption. recuperarVendaPaga reads the terminal's pending-sale file and checks whether the
 * sale is already in the database; if it is not, the operator is asked. A yes records the sale on
 * the session's work table, then deletes the file and clears the table. A no marks the sale as
 * checked and saves it again for the next start. registrarRecuperacaoVendaPaga plugs this into the
 * shell hooks.
 */
#include "sale/recuperacaovendapaga.h"

#include "data/terminalsettings.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "shell/shellhooks.h"
#include "ui/fields.h"

#include <QDir>

namespace pdv::sale {

namespace {

const QString kTitulo = QStringLiteral("Venda paga não gravada");

// Shows the amount to pay, the item count and the time of payment.
QString descricao(const VendaPaga &p)
{
    return QStringLiteral("R$ %1, %2 itens, paga em %3")
        .arg(ui::Formatar_Numero(p.venda.pagamento.aPagar, 2))
        .arg(p.itens.size())
        .arg(p.pagaEm.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

QString pergunta(const VendaPaga &p)
{
    QString texto =
        QStringLiteral("Há uma venda paga e não gravada antes da interrupção do sistema (%1).").arg(descricao(p));
    // The card client settles its own pending transaction at start-up: a
    // card it undid must not be recorded as paid.
    if (p.venda.pagamento.cartaoPeloTef)
        texto += QStringLiteral("\n\nEla foi paga com cartão pelo TEF: se a transação do cartão foi desfeita"
                                " agora no início, responda Não e refaça a venda.");
    // When the coupon had not finished closing, the operator is asked to check the printer first.
    if (!p.cupomFechado)
        texto += QStringLiteral("\n\nO sistema parou enquanto o cupom fechava: confira na impressora se o cupom"
                                " foi impresso e pago antes de responder.");
    return texto + QStringLiteral("\n\nGravar a venda agora?");
}

// Kept for the next start, known not to be recorded: the sales this
// terminal records meanwhile are never taken for it.
void adiar(shell::AppContext &ctx, const ArquivoVendaPaga &arquivo, VendaPaga &paga)
{
    // The flag is set before saving, so the file itself carries it.
    paga.conferidaNaoGravada = true;
    // If saving fails, only the error is shown.
    if (Status s = arquivo.guardar(paga); !s) {
        ctx.prompter->error(s.message(), kTitulo);
        return;
    }
    ctx.prompter->warn(
        QStringLiteral("A venda continua guardada em %1 e será oferecida no próximo início.").arg(arquivo.caminho()),
        kTitulo);
}

} // namespace

ArquivoVendaPaga arquivoVendaPaga(const data::TerminalSettings &settings, int terminal)
{
    // The path is the base directory's "Vendas_Pagas", with the terminal number passed along.
    return ArquivoVendaPaga(QDir(settings.baseDir()).filePath(QStringLiteral("Vendas_Pagas")), terminal);
}

void recuperarVendaPaga(shell::AppContext &ctx)
{
    // If any needed service is missing, nothing happens.
    if (!ctx.db || !ctx.settings || !ctx.sessao || !ctx.prompter || !ctx.clock)
        return;
    const ArquivoVendaPaga arquivo = arquivoVendaPaga(*ctx.settings, ctx.sessao->terminal);
    Result<std::optional<VendaPaga>> lida = arquivo.ler();
    // A read error leaves the file in place and says where it is.
    if (!lida) {
        ctx.prompter->error(lida.message() + QStringLiteral("\n\nO arquivo foi mantido: ") + arquivo.caminho(),
                            kTitulo);
        return;
    }
    // No pending sale means there is nothing to offer.
    if (!lida->has_value())
        return;
    VendaPaga paga = std::move(**lida);
    // After a failed recording the loop runs the check and the question again. The operator can
    // then retry, or answer no to keep the sale for later.
    for (;;) {
        // The check runs each round, so a sale already in the database is not recorded twice.
        Result<std::optional<qint64>> ja = vendaJaGravada(*ctx.db, paga);
        if (!ja) {
            ctx.prompter->error(ja.message()
                                    + QStringLiteral("\n\nA venda paga continua guardada e será oferecida"
                                                     " no próximo início."),
                                kTitulo);
            return;
        }
        if (ja->has_value()) {
            (void)arquivo.apagar();
            ctx.prompter->inform(
                QStringLiteral("A venda paga antes da interrupção do sistema já estava gravada (venda nº %1).")
                    .arg(**ja),
                kTitulo);
            return;
        }
        if (!ctx.prompter->confirm(pergunta(paga), kTitulo)) {
            adiar(ctx, arquivo, paga);
            return;
        }
        // Recorded on this session's work table, as the operator who sold it.
        paga.venda.tabelaVenda = ctx.sessao->tabelaVenda;
        Result<VendaGravada> g =
            gravarVendaPaga(*ctx.db, paga, ConfigGravacao::from(ctx.sessao->config, *ctx.settings), *ctx.clock);
        if (g) {
            (void)arquivo.apagar();
            (void)TabelaVenda(*ctx.db, ctx.sessao->tabelaVenda).limpar();
            ctx.prompter->inform(QStringLiteral("Venda nº %1 gravada.").arg(g->codigo), kTitulo);
            return;
        }
        ctx.prompter->error(QStringLiteral("A venda não foi gravada:\n") + g.message(), kTitulo);
    }
}

void registrarRecuperacaoVendaPaga(shell::ShellHooks &hooks)
{
    // The hook only forwards the context.
    hooks.recuperarVendaPaga = [](shell::AppContext &ctx) { recuperarVendaPaga(ctx); };
}

} // namespace pdv::sale
