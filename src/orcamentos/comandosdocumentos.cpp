/*
 * Wires the sale screen's document keys and its opening hook to handlers that each open a
 * BancoDocumentos for the one command, run a choice dialog, check the choice and then ring the
 * items up through adicionarItens. A handler returns false only when its setting is off, so the
 * key is left to other commands; every other outcome, refusals included, returns true. The
 * imported quote's or order's code is written to the session before its items are added. The next
 * import of the same kind checks that code and refuses.
 */
#include "orcamentos/comandosdocumentos.h"

#include "data/sessao.h"
#include "orcamentos/atendimentos.h"
#include "orcamentos/bancodocumentos.h"
#include "orcamentos/orccli.h"
#include "orcamentos/p_atend.h"
#include "orcamentos/p_documento.h"
#include "platform/prompter.h"
#include "sale/comandos.h"
#include "sale/comandosvenda.h"
#include "sale/orcamentolargo.h"
#include "sale/venda.h"
#include "shell/appcontext.h"

namespace pdv::orcamentos {

namespace {

bool sim(const shell::AppContext &ctx, const char *coluna)
{
    // A column of the session's configuration read as a yes/no setting.
    return ctx.sessao->config.sim(QLatin1String(coluna));
}

void mostrarRecusa(shell::AppContext &ctx, const Error &e)
{
    // One Ok button, with the icon chosen from the error itself.
    ctx.prompter->ask(Message{e.message, kProductName, iconeDe(e), Buttons::Ok, Answer::Ok});
}

// The documents' database for one command; false (told) when the back
// office cannot be reached.
bool abrirBanco(shell::AppContext &ctx, BancoDocumentos &banco)
{
    if (Status s = banco.abrir(*ctx.db, sim(ctx, "Roteador"), ctx.servidor); !s) {
        ctx.prompter->error(s.message());
        return false;
    }
    return true;
}

// Rings up the items one by one, as if typed; a device that refuses one
// stops the import there and says so.
bool adicionarItens(shell::AppContext &ctx, sale::Venda &v, const QList<sale::ItemDocumento> &itens)
{
    // Items go in document order; n + 1 numbers them from one in the message, so a refusal of the
    // third item reports item 3.
    for (qsizetype n = 0; n < itens.size(); ++n) {
        const sale::ItemDocumento &item = itens[n];
        bool entrou = false;
        // agir's own return value is not read here; entrou carries out whether this step really
        // added the item.
        v.agir([&](sale::EntradaItem &e) {
            sale::Passo p = e.adicionarDocumento(item);
            entrou = p.adicionado;
            return p;
        });
        if (!entrou) {
            ctx.prompter->warn(kImportacaoParou.arg(n + 1).arg(item.nome), QStringLiteral("Aviso"));
            return false;
        }
    }
    v.focarProduto();
    return true;
}

bool pagaRecusa(sale::ComandosVenda &c, sale::Venda &v)
{
    // recusarSePaga is an optional hook: left empty, nothing is refused. When it refuses, callers
    // still report the key as handled.
    return c.recusarSePaga && c.recusarSePaga(v);
}

// Shift+F3.
bool importarOrcamento(shell::AppContext &ctx, sale::ComandosVenda &c, sale::Venda &v)
{
    if (pagaRecusa(c, v))
        return true;
    data::Sessao &sessao = *ctx.sessao;
    // Empty or non-numeric text converts to 0, so only a positive code counts as a quote already
    // imported.
    if (sessao.orcamento.trimmed().toLongLong() > 0) {
        ctx.prompter->warn(kOrcamentoJaImportado);
        return true;
    }
    BancoDocumentos banco;
    if (!abrirBanco(ctx, banco))
        return true;
    P_Documento janela(TipoDocumento::Orcamento, banco.db(), ctx, &v);
    // Cancelling, or accepting with no document chosen, imports nothing and just returns focus to
    // the product field.
    if (janela.exec() != QDialog::Accepted || !janela.ficha()) {
        v.focarProduto();
        return true;
    }
    const FichaDocumento ficha = *janela.ficha();
    // The items are read from the documents' database and checked against the terminal's own
    // database.
    Result<DocumentoImportado> d = itensOrcamento(banco.db(), *ctx.db, ficha.codigo);
    if (!d) {
        mostrarRecusa(ctx, d.error());
        v.focarProduto();
        return true;
    }
    // The customer is set only when the quote names one and the finishing commands supplied the
    // hook.
    if (ficha.cliente > 0 && c.clienteCupom)
        c.clienteCupom(v, ficha.cliente);
    // Recorded before the items are added, so a stopped import still counts as this sale's quote.
    sessao.orcamento = QString::number(ficha.codigo);
    adicionarItens(ctx, v, d->itens);
    return true;
}

// Shift+F6.
bool importarOS(shell::AppContext &ctx, sale::ComandosVenda &c, sale::Venda &v)
{
    if (!sim(ctx, "Importar_OS"))
        return false;
    if (pagaRecusa(c, v))
        return true;
    if (ctx.sessao->ordemServico.trimmed().toLongLong() > 0) {
        ctx.prompter->warn(kOSJaImportada);
        return true;
    }
    BancoDocumentos banco;
    if (!abrirBanco(ctx, banco))
        return true;
    P_Documento janela(TipoDocumento::OS, banco.db(), ctx, &v);
    if (janela.exec() != QDialog::Accepted || !janela.ficha()) {
        v.focarProduto();
        return true;
    }
    const FichaDocumento ficha = *janela.ficha();
    // Only an exact zero total is refused; the order's items are not looked at for this.
    if (ficha.valor == 0) {
        ctx.prompter->warn(kOSValorZero);
        v.focarProduto();
        return true;
    }
    // Importar_OS opens its own connection; the one opened here stays open until this function
    // returns.
    Importar_OS(ctx, v, ficha.codigo, ficha.vendedor);
    return true;
}

// Shift+F7.
bool pagarAtendimento(shell::AppContext &ctx, sale::ComandosVenda &c, sale::Venda &v)
{
    if (!sim(ctx, "Informar_Atendimento_PET"))
        return false;
    if (pagaRecusa(c, v))
        return true;
    BancoDocumentos banco;
    if (!abrirBanco(ctx, banco))
        return true;
    P_Atend janela(banco.db(), ctx, &v);
    // The dialog's result code is not checked: a cancelled window leaves a tag with no positive
    // code, which ends the command below.
    janela.exec();
    const QList<qint64> codigos = codigosDaTag(janela.tag());
    if (codigos.isEmpty()) {
        v.focarProduto();
        return true;
    }
    // Its services are in this sale already: they would be paid twice.
    if (Result<QList<sale::LinhaVenda>> linhas = v.entrada().tabela().linhas(); linhas) {
        for (const sale::LinhaVenda &l : *linhas) {
            // Cancelled lines are skipped, so an attendance whose lines were all cancelled can be
            // brought in again.
            if (!l.cancelado && codigos.contains(l.atendimento)) {
                ctx.prompter->warn(kAtendimentoNaVenda.arg(l.atendimento));
                v.focarProduto();
                return true;
            }
        }
    }
    Result<DocumentoImportado> d = servicosAtendimentos(banco.db(), *ctx.db, codigos);
    if (!d) {
        // An unknown attendance is a plain warning; any other failure is shown with the icon of
        // its kind.
        if (d.error().kind == Error::Kind::NotFound)
            ctx.prompter->warn(d.message());
        else
            mostrarRecusa(ctx, d.error());
        v.focarProduto();
        return true;
    }
    adicionarItens(ctx, v, d->itens);
    return true;
}

// F4 on a terminal that prints quotes on the text printer.
bool orcamentoCliente(shell::AppContext &ctx, const ServicosDocumentos &servicos, sale::ComandosVenda &c,
                      sale::Venda &v)
{
    // Trimmed and upper-cased, so " p " also selects this command; any other value leaves F4 to
    // other commands.
    if (ctx.sessao->config.valor(QStringLiteral("Tipo_Impressao_Venda")).trimmed().toUpper() != QLatin1String("P"))
        return false;
    if (pagaRecusa(c, v))
        return true;
    // An empty sale has nothing to quote; the key is taken and nothing happens.
    if (v.itensVivos() == 0)
        return true;
    VendaOrcamento venda;
    venda.total = v.totalVenda();
    venda.tabelaVenda = v.tabelaVenda();
    // With no seller chosen in the sale, the logged operator's number stands in.
    venda.vendedor = v.vendedor() > 0 ? v.vendedor() : ctx.sessao->operadorNumero;
    OrcCli dialogo(ctx, venda, &v);
    // A non-empty tag ends the dialog without a printout, the same as cancelling.
    if (dialogo.exec() != QDialog::Accepted || !dialogo.tag().isEmpty()) {
        v.focarProduto();
        return true;
    }
    const OrcamentoParaImprimir o{dialogo.cliente(), dialogo.nome(), dialogo.parcelas(), dialogo.mensagem()};
    // An injected printer takes precedence; an empty one falls back to the 120-column quote.
    const Status impresso =
        servicos.imprimirOrcamentoCliente ? servicos.imprimirOrcamentoCliente(v, o) : imprimirOrcamentoLargo(ctx, v, o);
    if (!impresso)
        ctx.prompter->error(sale::kErroOrcamento + impresso.message());
    v.focarProduto();
    return true;
}

} // namespace

Status imprimirOrcamentoLargo(shell::AppContext &ctx, sale::Venda &v, const OrcamentoParaImprimir &o)
{
    // Customer, name and message are copied as chosen; the installments are filled below.
    sale::EscolhaOrcamento e{o.cliente, o.nome, {}, o.mensagem};
    // The grid's rows without a due date typed are not installments.
    for (const ParcelaOrcamento &p : o.parcelas)
        if (p.vencimento.isValid())
            e.parcelas << documents::ParcelaPedido{p.parcela, p.vencimento, p.valor};
    return sale::imprimirOrcamentoLargo(ctx, v, e);
}

bool Importar_OS(shell::AppContext &ctx, sale::Venda &v, qint64 os, qint64 vendedor)
{
    if (vendedor > 0) {
        // The seller is typed into the entry's seller field and the field is left, before any item
        // is added.
        v.agir([vendedor](sale::EntradaItem &e) {
            e.campos().vendedor = QString::number(vendedor);
            return e.sairVendedor();
        });
    }
    BancoDocumentos banco;
    if (!abrirBanco(ctx, banco))
        return false;
    Result<DocumentoImportado> d = itensOS(banco.db(), *ctx.db, os);
    if (!d) {
        mostrarRecusa(ctx, d.error());
        v.focarProduto();
        return false;
    }
    // Recorded before the items, as a quote's code is; the result tells whether every item went
    // in.
    ctx.sessao->ordemServico = QString::number(os);
    return adicionarItens(ctx, v, d->itens);
}

void Importar_Ultima_OS(shell::AppContext &ctx, sale::Venda &v)
{
    // Only with the setting on and no sale already in progress.
    if (!sim(ctx, "Importar_Ultima_OS") || v.vendaEmAndamento())
        return;
    BancoDocumentos banco;
    if (!abrirBanco(ctx, banco))
        return;
    Result<data::Rows> r = banco.db().select(QStringLiteral("SELECT Codigo, Venda FROM OS ORDER BY Codigo DESC"));
    if (!r) {
        ctx.prompter->error(r.message());
        return;
    }
    // No order at all, or the newest one already sold: nothing happens. Older unsold orders are
    // never looked at.
    if (!r->next() || r->integer(1) > 0)
        return;
    const qint64 os = r->integer(0);
    // The setting holds for an order brought in by itself as for one chosen.
    Result<bool> exige = exigeResponsavel(banco.db());
    // The responsible check runs only when the configuration demands it; otherwise nothing counts
    // as missing.
    Result<bool> falta = exige && *exige ? osSemResponsavel(banco.db(), os) : Result<bool>(false);
    if (!exige || !falta) {
        // Whichever query failed shows its own message, and nothing is imported.
        ctx.prompter->error(!exige ? exige.message() : falta.message());
        return;
    }
    if (*falta) {
        ctx.prompter->warn(kOSSemResponsavel);
        return;
    }
    // Seller 0 leaves the seller field as it is.
    Importar_OS(ctx, v, os, 0);
}

void registrarComandos(shell::AppContext &ctx, sale::ComandosVenda &c, ServicosDocumentos servicos)
{
    // ctx is captured by reference in this hook and in every key below, so it must outlive the
    // command table.
    c.aoAbrir([&ctx](sale::Venda &v) { Importar_Ultima_OS(ctx, v); });
    // The key table keeps the commands, and the commands its finishing
    // hooks: a pointer to the table is enough.
    sale::ComandosVenda *tabela = &c;
    c.adicionar(
        Qt::Key_F3, Qt::ShiftModifier, [&ctx, tabela](sale::Venda &v) { return importarOrcamento(ctx, *tabela, v); },
        true);
    c.adicionar(
        Qt::Key_F6, Qt::ShiftModifier, [&ctx, tabela](sale::Venda &v) { return importarOS(ctx, *tabela, v); }, true);
    c.adicionar(
        Qt::Key_F7, Qt::ShiftModifier, [&ctx, tabela](sale::Venda &v) { return pagarAtendimento(ctx, *tabela, v); },
        true);
    // servicos is copied into the lambda, so the caller's copy need not outlive it.
    c.adicionar(Qt::Key_F4, Qt::NoModifier,
                [&ctx, tabela, servicos](sale::Venda &v) { return orcamentoCliente(ctx, servicos, *tabela, v); });
}

} // namespace pdv::orcamentos
