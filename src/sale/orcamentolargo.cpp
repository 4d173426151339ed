/*
 * Builds and prints the wide quote for the sale in progress. itensDaVenda reads the uncancelled
 * lines of the sale's work table, joined to Produto, in item order. imprimirOrcamentoLargo fills
 * an OrcamentoLargo from the dialog's choice, the seller and those items, and hands the pages to
 * the printing routine, dated with the clock's today.
 */
#include "sale/orcamentolargo.h"

#include "data/identifier.h"
#include "data/sessao.h"
#include "documents/pedidoimpressao.h"
#include "platform/clock.h"
#include "sale/venda.h"
#include "shell/appcontext.h"

namespace pdv::sale {

Result<QList<documents::ItemPedido>> itensDaVenda(const shell::AppContext &ctx, const Venda &v)
{
    const QString tabela = v.tabelaVenda();
    // The table name goes into the SQL text rather than a bound value, so it must pass the
    // identifier check first.
    if (!data::isSafeIdentifier(tabela))
        return Error::of(QStringLiteral("Tabela inválida: %1").arg(tabela));
    // The LEFT JOIN keeps lines whose product row is missing. Their unit then falls back to the
    // line's own unit through COALESCE.
    Result<data::Rows> r = ctx.db->select(
        QStringLiteral("SELECT T.Produto, P.Nome, COALESCE(P.Unidade, T.Unidade), T.Quantidade, T.Unitario, T.Total"
                       " FROM %1 T LEFT JOIN Produto P ON P.Codigo = T.Produto WHERE T.Cancelado = 'N'"
                       " ORDER BY T.Item")
            .arg(tabela));
    if (!r)
        return r.error();
    QList<documents::ItemPedido> itens;
    while (r->next()) {
        documents::ItemPedido i;
        i.produto = r->integer(0);
        i.nome = r->text(1);
        i.unidade = r->text(2);
        i.quantidade = r->number(3);
        i.unitario = r->number(4);
        i.total = r->number(5);
        itens << i;
    }
    return itens;
}

Status imprimirOrcamentoLargo(shell::AppContext &ctx, Venda &v, const EscolhaOrcamento &escolha)
{
    documents::OrcamentoLargo o;
    // A customer code of 0 means the name was typed, so no lookup is made. A lookup that finds
    // nothing leaves o.cliente empty.
    if (escolha.cliente > 0) {
        Result<std::optional<documents::ClientePedido>> c = documents::lerClientePedido(*ctx.db, escolha.cliente);
        if (!c)
            return c.error();
        o.cliente = *c;
    }
    // The typed name is copied even when a registered customer was chosen.
    o.nomeDigitado = escolha.nomeDigitado;
    o.vendedor = v.entrada().campos().vendedorNome;
    Result<QList<documents::ItemPedido>> itens = itensDaVenda(ctx, v);
    if (!itens)
        return itens.error();
    o.itens = *itens;
    o.parcelas = escolha.parcelas;
    o.mensagem = escolha.mensagem;
    // Built from both the session configuration and the terminal settings.
    const documents::PedidoConfig cfg = documents::PedidoConfig::from(ctx.sessao->config, *ctx.settings);
    // The date on the quote comes from the clock, not from the sale.
    return documents::imprimirPaginas(*ctx.settings, documents::orcamentoLargo(cfg, o, ctx.clock->now().date()));
}

} // namespace pdv::sale
