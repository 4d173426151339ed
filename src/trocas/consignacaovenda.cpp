/*
 * Turns the current sale into a consignment. The Consig dialog picks the customer, and
 * itensDaTabela reads the sale's uncancelled rows with their product, brand and colour names.
 * gravarConsignacao then writes those rows under a new number, and the printout follows the
 * configuration. The one list that is read feeds both the record (product, quantity, unit price)
 * and the printout, so the paper shows the same rows that were stored. A failure up to and
 * including the write shows an error and returns false, so the sale is not emptied. A printing
 * failure only shows an error, because the goods are already recorded.
 */
#include "trocas/consignacaovenda.h"

#include "data/identifier.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "documents/cupomarquivos.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "reports/paginahtml.h"
#include "shell/mainwindow.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "trocas/consig.h"
#include "trocas/impressaoconsignacao.h"

namespace pdv::trocas {

namespace {

const QString kAviso = QStringLiteral("Aviso");

Result<QList<ItemImpresso>> itensDaTabela(const data::Database &db, const QString &tabela)
{
    // The table name is spliced into the SQL with arg() rather than bound as a parameter, so a
    // name that fails the identifier check is refused before any query runs.
    if (!data::isSafeIdentifier(tabela))
        return Error::of(QStringLiteral("Tabela de venda inválida: ") + tabela);
    // The LEFT JOINs keep an item whose product, brand or colour has no matching row. Only rows
    // with Cancelado 'N' are read, in product-code order.
    Result<data::Rows> r =
        db.select(QStringLiteral("SELECT T.Produto, P.Nome, P.Referencia, T.Quantidade, T.Unitario, M.Nome, CO.Nome,"
                                 " P.Tamanho FROM %1 T LEFT JOIN Produto P ON P.Codigo = T.Produto"
                                 " LEFT JOIN Marca M ON M.Codigo = P.Marca LEFT JOIN Cores CO ON CO.Codigo = P.Cor"
                                 " WHERE T.Cancelado = 'N' ORDER BY T.Produto")
                      .arg(tabela));
    if (!r)
        return r.error();
    QList<ItemImpresso> itens;
    // Column indexes follow the SELECT order: product, name, reference, quantity, unit price,
    // brand, colour, size.
    while (r->next())
        itens << ItemImpresso{r->integer(0), r->text(1), r->text(2), r->number(3),
                              r->number(4),  r->text(5), r->text(6), r->text(7)};
    return itens;
}

} // namespace

bool consignarVenda(shell::AppContext &ctx, sale::Venda &venda)
{
    Consig dialogo(ctx, &venda);
    // Cancelling the dialog, or accepting it with no customer, consigns nothing and leaves the
    // sale as it is.
    if (dialogo.exec() != QDialog::Accepted || !dialogo.cliente())
        return false;
    const ClienteConsignacao cliente = *dialogo.cliente();
    const data::Configuracao &config = ctx.sessao->config;
    // Items are read only after a customer is chosen, so a cancelled dialog costs no query.
    Result<QList<ItemImpresso>> itens = itensDaTabela(*ctx.db, venda.tabelaVenda());
    if (!itens) {
        ctx.prompter->error(itens.message(), kAviso);
        return false;
    }
    ConsignacaoParaGravar c;
    c.terminal = ctx.sessao->terminal;
    c.cliente = cliente.codigo;
    c.vendedor = venda.vendedor();
    // This one timestamp is reused as d.agora, so the record and the paper show the same time.
    c.agora = ctx.clock->now();
    for (const ItemImpresso &i : *itens)
        c.itens << ItemConsignado{i.produto, i.qtde, i.unitario};
    c.roteador = config.sim(QStringLiteral("Roteador"));
    // Without terminal settings the journal folder is passed empty.
    c.pastaJournal = ctx.settings ? ctx.settings->pathVendas() : QString();
    Result<ConsignacaoGravada> g = gravarConsignacao(*ctx.db, c);
    if (!g) {
        ctx.prompter->error(g.message(), kAviso);
        return false;
    }
    // A pending journal file does not undo the consignment. It is only a warning, and printing and
    // the true result still follow.
    if (!g->avisoJournal.isEmpty())
        ctx.prompter->warn(
            QStringLiteral("O arquivo da consignação para a retaguarda ficou pendente: ") + g->avisoJournal, kAviso);
    const QString modo = config.valor(QStringLiteral("Impressao_Consignacao")).trimmed().toUpper();
    // Prints when Imprimir_Consignacao is on, settings exist, and either the mode is "L" or
    // Alterar_Matricial is not "N". For example, mode "M" with Alterar_Matricial "N" prints
    // nothing, while mode "L" prints whatever Alterar_Matricial holds.
    if (config.sim(QStringLiteral("Imprimir_Consignacao")) && ctx.settings
        && !(modo != QLatin1String("L")
             && config.valor(QStringLiteral("Alterar_Matricial")).trimmed().toUpper() == QLatin1String("N"))) {
        DadosImpressaoConsignacao d;
        d.numero = g->numero;
        d.cliente = cliente.codigo;
        d.nome = cliente.nome;
        d.endereco = cliente.endereco;
        d.fone = cliente.fone;
        d.vendedor = QString::number(venda.vendedor()) + QStringLiteral(" - ") + venda.entrada().campos().vendedorNome;
        d.texto = config.valor(QStringLiteral("Texto_Consignacao"));
        d.cabecalho = cabecalhoConsignacao(*ctx.settings);
        d.itens = *itens;
        d.modoRoupas = config.valor(QStringLiteral("Modo_Funcionamento")).trimmed() == QLatin1String("1");
        d.agora = c.agora;
        // Mode "L" shows an HTML page with quantity and value decimals from the configuration (3
        // and 2 when unset). Any other mode prints text with Vias_Consig copies (1 when unset),
        // Saltos blank lines and the Corte_Consig cut.
        if (modo == QLatin1String("L")) {
            // The page report: copies and the cut are the printer dialog's.
            reports::mostrarPagina(
                reports::PaginaHtml{htmlConsignacao(d, int(config.inteiro(QStringLiteral("Casas_Decimais_Qtde"), 3)),
                                                    int(config.inteiro(QStringLiteral("Casas_Decimais_Valor"), 2))),
                                    QStringLiteral("Consignação"), QStringLiteral("Consignacao_Grafica"), true},
                ctx.janela);
        } else if (Status s = imprimirConsignacao(
                       *ctx.settings, d, int(config.inteiro(QStringLiteral("Vias_Consig"), 1)),
                       int(config.inteiro(QStringLiteral("Saltos"))), config.sim(QStringLiteral("Corte_Consig")));
                   !s) {
            // The error is shown, but the function still returns true because the consignment is
            // already written.
            ctx.prompter->error(s.message());
        }
    }
    return true;
}

} // namespace pdv::trocas
