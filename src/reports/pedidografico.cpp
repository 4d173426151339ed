/*
 * Builds the order form as one HTML page and hands it to the shared page-report code for preview
 * or PDF. lerPedidoGrafico gathers everything the page needs into a PedidoGrafico: settings, the
 * heading file, the company name, the sale's volumes and the logo path. The HTML builders read
 * only that struct and never touch the database. htmlPedidoGrafico stacks the heading, the item
 * table, a footer line, the installments and the payments; the last two are fixed-width text
 * inside pre blocks so their columns line up. Both output functions build the page through pagina,
 * so preview and PDF carry the same HTML, title and window name.
 */
#include "reports/pedidografico.h"

#include "reports/paginahtml.h"

#include "documents/cupomarquivos.h"
#include "documents/pedidotexto.h"
#include "ui/fields.h"

#include <QDir>
#include <QImageReader>

namespace pdv::reports {

namespace {

// Text from the sale or settings goes through ui::semControle and then HTML escaping, so a name
// holding < or & shows as text instead of being read as markup.
QString esc(const QString &texto)
{
    return ui::semControle(texto).toHtmlEscaped();
}

QString valor(double v, int casas)
{
    return ui::Formatar_Numero(v, casas);
}

// The first picture named "1" in the folder that really is a picture.
QString acharLogo(const QString &pasta)
{
    // Only files whose names start with "1." are tried, in name order; a file that QImageReader
    // cannot read is skipped, and an empty string means no logo.
    const QFileInfoList arquivos = QDir(pasta).entryInfoList({QStringLiteral("1.*")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : arquivos)
        if (QImageReader(f.absoluteFilePath()).canRead())
            return f.absoluteFilePath();
    return {};
}

QString textoParcelas(const PedidoGrafico &p)
{
    QStringList linhas;
    int ordem = 0;
    // Fixed-width columns for the pre block: number right-aligned in 6, due date in 15, value in
    // 20; e.g. the first installment starts with "     1".
    for (const documents::ParcelaPedido &parcela : p.venda.parcelas)
        linhas << QString::number(++ordem).rightJustified(6)
                + parcela.vencimento.toString(QStringLiteral("dd/MM/yyyy")).rightJustified(15)
                + valor(parcela.valor, p.casasValor).rightJustified(20);
    return linhas.join(QLatin1Char('\n'));
}

QString textoPagamentos(const PedidoGrafico &p)
{
    const documents::PedidoVenda &v = p.venda;
    QStringList linhas;
    auto linha = [&](const QString &rotulo, double x) {
        // The label is cut or padded to exactly 20 characters and the value right-aligned in 16,
        // so the colons and amounts form straight columns.
        linhas << rotulo.leftJustified(20, QLatin1Char(' '), true) + valor(x, p.casasValor).rightJustified(16);
    };
    const std::pair<const char *, double> formas[] = {
        {"   Dinheiro        :", v.dinheiro},    {"   Cheque à Vista  :", v.chequeVista},
        {"   Cheque à Prazo  :", v.chequePrazo}, {"   Ticket          :", v.ticket},
        {"   Cartão          :", v.cartao},      {"   À Prazo         :", v.crediario}};
    // Only payment forms with a positive amount get a line; a sale paid all in cash lists just
    // Dinheiro.
    for (const auto &[rotulo, x] : formas)
        if (x > 0)
            linha(QString::fromUtf8(rotulo), x);
    linhas << QString();
    // What was handed over is the final value plus the change; e.g. a final value of 90 with 10
    // change shows 100 received.
    linha(QStringLiteral("   Total Recebido  :"), v.troco + v.valorFinal);
    if (v.troco > 0)
        linha(QStringLiteral("   Troco           :"), v.troco);
    linhas << QString();
    if (v.desconto > 0)
        linha(QStringLiteral("   Desconto        :"), v.desconto);
    if (v.acrescimo > 0)
        linha(QStringLiteral("   Acréscimo       :"), v.acrescimo);
    linha(QStringLiteral("   Total Final     :"), v.valorFinal);
    return linhas.join(QLatin1Char('\n'));
}

QString cabecalho(const PedidoGrafico &p)
{
    const documents::PedidoVenda &v = p.venda;
    QString h;
    // The logo, company name and heading lines appear only when the shop prints the heading; the
    // order number and date always appear.
    if (p.mostrarCabecalho) {
        if (!p.logo.isEmpty())
            h += QStringLiteral("<img src=\"file:%1\" height=\"60\"><br>").arg(p.logo.toHtmlEscaped());
        h += QStringLiteral("<h2>%1</h2>").arg(esc(p.fantasia));
        for (const QString &l : p.cabecalho)
            h += esc(l) + QStringLiteral("<br>");
    }
    h += QStringLiteral("<p><b>Pedido:</b> %1 &nbsp; <b>Data:</b> %2</p>")
             .arg(v.codigo)
             .arg(v.data.date().toString(QStringLiteral("dd/MM/yyyy")));
    // A linked customer record wins over the typed name, and only a linked record adds the address
    // line; a blank name leaves out the whole customer paragraph.
    const QString nome = v.cliente ? v.cliente->nome : v.nomeCliente;
    if (!nome.trimmed().isEmpty()) {
        h += QStringLiteral("<p><b>Cliente:</b> %1").arg(esc(nome));
        if (v.cliente)
            h += QStringLiteral("<br><b>Endereço:</b> %1 %2 %3-%4")
                     .arg(esc(v.cliente->endereco), esc(v.cliente->bairro), esc(v.cliente->cidade),
                          esc(v.cliente->estado));
        h += QStringLiteral("</p>");
    }
    return h;
}

QString detalhes(const PedidoGrafico &p)
{
    QString h = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\">"
                               "<tr><th>Código</th><th>Descrição</th><th>UN</th><th>Quantidade</th>"
                               "<th>Unitário</th><th>Total</th></tr>");
    for (const documents::ItemPedido &i : p.venda.itens) {
        h += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td align=\"right\">%4</td>"
                            "<td align=\"right\">%5</td><td align=\"right\">%6</td></tr>")
                 .arg(i.produto)
                 .arg(esc(i.nome), esc(i.unidade), valor(i.quantidade, p.casasQtde), valor(i.unitario, p.casasValor),
                      valor(i.total, p.casasValor));
        // An item's note gets its own row below the item, spanning the five columns after the
        // empty code cell.
        if (!i.observacao.trimmed().isEmpty())
            h += QStringLiteral("<tr><td></td><td colspan=\"5\">%1</td></tr>").arg(esc(i.observacao));
    }
    return h + QStringLiteral("</table>");
}

} // namespace

Result<PedidoGrafico> lerPedidoGrafico(const data::Database &db, const data::Configuracao &config,
                                       const data::TerminalSettings &settings, const documents::PedidoVenda &venda)
{
    PedidoGrafico p;
    p.venda = venda;
    p.mostrarCabecalho = config.sim(QStringLiteral("Imprimir_Cabecalho_Pedido"));
    // A missing heading file gives no lines, and lines beyond the third are dropped.
    p.cabecalho = documents::lerLinhas(settings.pathBanco(), documents::kArquivoCabecalhoPedido)
                      .value_or(QStringList())
                      .mid(0, 3);
    p.casasQtde = config.Casas_Decimais_Qtde();
    // A configured value of 0 or less falls back to 2 decimal places for money.
    p.casasValor = config.Casas_Decimais_Valor() > 0 ? config.Casas_Decimais_Valor() : 2;
    Result<QVariant> fantasia = db.scalar(QStringLiteral("SELECT Fantasia FROM Empresa ORDER BY Codigo LIMIT 1"));
    // Either query failing returns its error and no report; nothing partial is shown.
    if (!fantasia)
        return fantasia.error();
    p.fantasia = data::textOf(*fantasia);
    Result<QVariant> volumes = db.scalar(QStringLiteral("SELECT Volumes FROM Venda WHERE Codigo = ?"), {venda.codigo});
    if (!volumes)
        return volumes.error();
    p.volumes = data::numberOf(*volumes);
    p.logo = acharLogo(settings.pathBanco());
    return p;
}

QString htmlPedidoGrafico(const PedidoGrafico &p)
{
    QString h = QStringLiteral("<html><body>") + cabecalho(p) + detalhes(p);
    h += QStringLiteral("<p><b>Volumes:</b> %1 &nbsp; <b>Vendedor:</b> %2 &nbsp; <b>Total:</b> %3</p>")
             .arg(valor(p.volumes, p.casasQtde), esc(p.venda.vendedorAbreviacao), valor(p.venda.valor, p.casasValor));
    // The Parcelas heading and block appear only when the sale has installments.
    if (!p.venda.parcelas.isEmpty())
        h += QStringLiteral("<p><b>Parcelas</b></p><pre>%1</pre>").arg(esc(textoParcelas(p)));
    h += QStringLiteral("<pre>%1</pre>").arg(esc(textoPagamentos(p)));
    return h + QStringLiteral("</body></html>");
}

namespace {

PaginaHtml pagina(const PedidoGrafico &p)
{
    // Portrait page, titled with the order number, under the window name "Pedido_Grafico".
    return PaginaHtml{htmlPedidoGrafico(p), QStringLiteral("Pedido %1").arg(p.venda.codigo),
                      QStringLiteral("Pedido_Grafico"), false};
}

} // namespace

Status gravarPedidoPdf(const PedidoGrafico &p, const QString &arquivo)
{
    return gravarPaginaPdf(pagina(p), arquivo);
}

Status mostrarPedidoGrafico(const PedidoGrafico &p, QWidget *parent)
{
    // Nothing here can fail, so the result is always success.
    mostrarPagina(pagina(p), parent);
    return {};
}

} // namespace pdv::reports
