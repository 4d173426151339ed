/*
 * Lays out the register's day as HTML in a QTextDocument and paints it page by page onto a paged
 * device, with a footer on each page. htmlPaginaCaixa builds the text with two placeholder strings
 * where the charts go. desenharPaginaCaixa loads that HTML, registers GraficosNoTexto as the
 * handler of a custom text object, and replaces each placeholder with one object character
 * carrying a chart index and size, so the layout calls the handler to draw the chart in that spot.
 * gravarPdfCaixa runs the same drawing into an A4 PDF writer and fails when the file comes out
 * empty.
 */
#include "cashregister/paginacaixa.h"

#include "cashregister/graficoscaixa.h"
#include "cashregister/saida.h"

#include <QAbstractTextDocumentLayout>
#include <QChart>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLegend>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <memory>

namespace pdv::cashregister {

namespace {

// Placeholder texts in the HTML; trocarMarca finds them by exact text, so this wording must not
// occur anywhere else in the page's text.
const QString kMarcaHora = QStringLiteral("[[grafico-hora]]");
const QString kMarcaForma = QStringLiteral("[[grafico-forma]]");
// Custom object type and two custom properties: the chart's index (0 by hour, 1 by payment form)
// and its intrinsic size. The offsets from Qt's user ranges keep them apart from Qt's own types
// and properties.
constexpr int kObjetoGrafico = QTextFormat::UserObject + 1;
constexpr int kPropriedadeGrafico = QTextFormat::UserProperty + 1;
constexpr int kPropriedadeTamanho = QTextFormat::UserProperty + 2;

// Shop, operator and row names all pass through here, so a name containing < or & stays text
// instead of breaking the markup.
QString esc(const QString &t)
{
    return t.toHtmlEscaped();
}

QString celulaValor(double v, bool negrito = false)
{
    const QString t = dinheiro(v);
    return QStringLiteral("<td align=\"right\">%1</td>").arg(negrito ? QStringLiteral("<b>%1</b>").arg(t) : t);
}

const char *const kCabecalhoSecao = "#dde6ee";
const char *const kFundoTotal = "#fff3c4";

// One report section as a table of name, value and sign. An untitled table lists its lines on
// their own and highlights totals. A titled table with no lines becomes one heading row reading
// "sem movimento". Otherwise a heading row spanning the three columns comes first, then each line.
// Each table ends with a small spacer paragraph so stacked tables do not touch.
QString tabela(const TabelaRelatorio &t)
{
    QString h = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
    if (t.titulo.isEmpty()) {
        // A lone figure: DEVOLUÇÃO DE DINHEIRO, CANCELAMENTOS, TOTAL NO CAIXA.
        for (const LinhaTabela &l : t.linhas) {
            const QString fundo =
                l.total ? QStringLiteral(" bgcolor=\"%1\"").arg(QLatin1String(kFundoTotal)) : QString();
            h += QStringLiteral("<tr%1><td>%2</td>%3<td width=\"10\">%4</td></tr>")
                     .arg(fundo, l.total ? QStringLiteral("<b>%1</b>").arg(esc(l.nome)) : esc(l.nome),
                          celulaValor(l.valor, l.total), esc(QString(l.sinal)));
        }
    } else if (t.vazia()) {
        h += QStringLiteral("<tr><td bgcolor=\"%1\"><b>%2</b></td><td bgcolor=\"%1\" align=\"right\">"
                            "<i>sem movimento</i></td></tr>")
                 .arg(QLatin1String(kCabecalhoSecao), esc(t.titulo));
    } else {
        h += QStringLiteral("<tr><td colspan=\"3\" bgcolor=\"%1\"><b>%2</b></td></tr>")
                 .arg(QLatin1String(kCabecalhoSecao), esc(t.titulo));
        for (const LinhaTabela &l : t.linhas)
            h += QStringLiteral("<tr><td>%1</td>%2<td width=\"10\">%3</td></tr>")
                     .arg(l.total ? QStringLiteral("<b>%1</b>").arg(esc(l.nome)) : esc(l.nome),
                          celulaValor(l.valor, l.total), esc(QString(l.sinal)));
    }
    return h + QStringLiteral("</table><p style=\"font-size:4pt\">&nbsp;</p>");
}

QString diferenca(double esperado, double contado)
{
    // Compared in whole cents, so float noise never shows as a difference. Counted 95.00 against
    // expected 100.00 gives d = -500, printed as "-" followed by 5,00 in the shortage colours.
    // Counted 10.10 against 10.1 gives 1010 - 1010 = 0 and prints 0,00.
    const qint64 d = qRound64(contado * 100) - qRound64(esperado * 100);
    if (d == 0)
        return QStringLiteral("<td align=\"right\">0,00</td>");
    // Short of money in red, over in green: what the owner looks for first.
    const bool falta = d < 0;
    return QStringLiteral("<td align=\"right\" bgcolor=\"%1\"><b><font color=\"%2\">%3%4</font></b></td>")
        .arg(falta ? QStringLiteral("#f6c9c9") : QStringLiteral("#cdeccd"),
             falta ? QStringLiteral("#9b0000") : QStringLiteral("#145a14"),
             falta ? QStringLiteral("-") : QStringLiteral("+"), dinheiro(std::abs(double(d)) / 100));
}

// Drawer check with one row per payment form: expected, counted and difference. The totals are
// summed as integer cents and divided by 100 only for display, so rounding errors do not pile up.
QString gaveta(const DiaCaixa &d)
{
    QString h = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">"
                               "<tr><td colspan=\"4\" bgcolor=\"%1\"><b>CONFERÊNCIA DA GAVETA</b></td></tr>"
                               "<tr><td><i>Forma</i></td><td align=\"right\"><i>Esperado</i></td>"
                               "<td align=\"right\"><i>Contado</i></td><td align=\"right\"><i>Diferença</i></td></tr>")
                    .arg(QLatin1String(kCabecalhoSecao));
    qint64 esperado = 0, contado = 0;
    const Valores zero{};
    // Without a count every counted value reads as zero, so the skip test and the totals rely on
    // the expected values alone. The cells still test d.contado and show "não contado".
    const Valores &c = d.contado ? *d.contado : zero;
    for (int i = 0; i < kFormas; ++i) {
        // A form is left out only when both its expected and counted values round to zero cents.
        if (qRound64(d.esperado[i] * 100) == 0 && qRound64(c[i] * 100) == 0)
            continue;
        esperado += qRound64(d.esperado[i] * 100);
        contado += qRound64(c[i] * 100);
        // Index i of esperado and of the counted values is labelled as form i + 1.
        h += QStringLiteral("<tr><td>%1</td>%2").arg(esc(rotuloForma(i + 1)), celulaValor(d.esperado[i]));
        h += d.contado ? celulaValor(c[i]) + diferenca(d.esperado[i], c[i])
                       : QStringLiteral("<td align=\"right\" colspan=\"2\"><i>não contado</i></td>");
        h += QStringLiteral("</tr>");
    }
    h += QStringLiteral("<tr><td><b>TOTAL</b></td>%1").arg(celulaValor(double(esperado) / 100, true));
    h += d.contado ? celulaValor(double(contado) / 100, true) + diferenca(double(esperado) / 100, double(contado) / 100)
                   : QStringLiteral("<td colspan=\"2\"></td>");
    return h + QStringLiteral("</tr></table>");
}

// The opening date and time; the closing is shown as the time alone when it falls on the same day,
// and with its full date otherwise. Opening at 08:00 and closing at 18:30 on one day gives
// "dd/MM/yyyy 08:00 a 18:30".
QString periodo(const DiaCaixa &d)
{
    const QString formato = QStringLiteral("dd/MM/yyyy HH:mm");
    QString p = d.abertura.toString(formato);
    if (d.fechamento)
        p += QStringLiteral(" a ")
            + d.fechamento->toString(d.fechamento->date() == d.abertura.date() ? QStringLiteral("HH:mm") : formato);
    else
        p += QStringLiteral(" (caixa aberto)");
    return p;
}

// Draws the charts where the page's text holds their placeholders.
class GraficosNoTexto final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Both charts are built once, per day and font. On the form chart the legend is detached so
    // drawObject can place it by hand, and each series is cast to QPieSeries and moved to 0.27 of
    // the width. The cast requires every series of that chart to be a pie series.
    GraficosNoTexto(const DiaCaixa &dia, const QFont &fonte)
    {
        m_graficos[0].reset(graficoVendasPorHora(dia, fonte));
        m_graficos[1].reset(graficoVendasPorForma(dia, fonte));
        // On paper the legend of the slices takes the right half, so the
        // forms' names and values are read whole.
        QChart *formas = m_graficos[1].get();
        formas->legend()->detachFromChart();
        formas->legend()->setBackgroundVisible(false);
        for (QAbstractSeries *serie : formas->series())
            static_cast<QPieSeries *>(serie)->setHorizontalPosition(0.27);
    }
    // The size the layout reserves for the object, as stored by trocarMarca.
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        return format.property(kPropriedadeTamanho).toSizeF();
    }
    // An index outside 0..1 draws nothing. The chart is laid out at its size on a 96 dpi screen:
    // at 300 dpi escala is 3.125, so a rect 1200 units wide gives tamanho 384 wide. That keeps
    // fonts and legend in proportion, and desenharGrafico receives both the rect and that size.
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override
    {
        const int i = format.intProperty(kPropriedadeGrafico);
        if (i < 0 || i > 1)
            return;
        // Laid out as on a screen of 96 dots per inch, then scaled to paper.
        const qreal escala = painter->device() ? painter->device()->logicalDpiX() / 96.0 : 1.0;
        const QSizeF tamanho = rect.size() / escala;
        // The legend's box is set again on every draw, from the current size: it starts at 54% of
        // the width and 15% of the height and spans 46% by 80%.
        if (i == 1)
            m_graficos[i]->legend()->setGeometry(QRectF(tamanho.width() * 0.54, tamanho.height() * 0.15,
                                                        tamanho.width() * 0.46, tamanho.height() * 0.8));
        desenharGrafico(m_graficos[i].get(), *painter, rect, tamanho);
    }

private:
    std::unique_ptr<QChart> m_graficos[2];
};

// doc.find returns the first match only, and a null cursor when there is none; then nothing
// changes. Inserting over the cursor's selection replaces the placeholder with one object
// character in the custom format.
void trocarMarca(QTextDocument &doc, const QString &marca, int grafico, const QSizeF &tamanho)
{
    QTextCursor c = doc.find(marca);
    if (c.isNull())
        return;
    QTextCharFormat f;
    f.setObjectType(kObjetoGrafico);
    f.setProperty(kPropriedadeGrafico, grafico);
    f.setProperty(kPropriedadeTamanho, tamanho);
    c.insertText(QString(QChar::ObjectReplacementCharacter), f);
}

} // namespace

QString htmlPaginaCaixa(const DiaCaixa &d)
{
    QString h;
    // The heading shows the shop name, or "PDV" when it is empty, its detail line, the title, the
    // terminal padded to two digits and the register number.
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td>"
                        "<span style=\"font-size:15pt\"><b>%1</b></span><br/>%2</td>"
                        "<td align=\"right\"><span style=\"font-size:12pt\"><b>%3</b></span><br/>"
                        "PDV %4 · Caixa %5</td></tr></table>")
             .arg(esc(d.loja.isEmpty() ? QStringLiteral("PDV") : d.loja), esc(d.lojaDetalhe), kTituloPagina,
                  QString::number(d.terminal).rightJustified(2, QLatin1Char('0')), QString::number(d.caixa));
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" bgcolor=\"#f0f0f0\"><tr>"
                        "<td><b>Operador:</b> %1</td><td><b>Período:</b> %2</td>"
                        "<td align=\"right\"><b>Vendas:</b> %3</td></tr></table>"
                        "<p style=\"font-size:4pt\">&nbsp;</p>")
             .arg(esc(d.operador), esc(periodo(d)), QString::number(d.relatorio.vendas));

    QString esquerda, direita;
    // Tables with an index below tabelasEsquerda fill the left column; the rest, followed by the
    // drawer check, fill the right one.
    for (int i = 0; i < d.tabelas.size(); ++i)
        (i < d.tabelasEsquerda ? esquerda : direita) += tabela(d.tabelas[i]);
    direita += gaveta(d);
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                        "<td width=\"49%\" valign=\"top\">%1</td><td width=\"2%\"></td>"
                        "<td width=\"49%\" valign=\"top\">%2</td></tr></table>")
             .arg(esquerda, direita);
    // The last row holds the two chart placeholders, each centred in half the width.
    h += QStringLiteral("<p style=\"font-size:4pt\">&nbsp;</p>"
                        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                        "<td width=\"50%\" align=\"center\">%1</td><td width=\"50%\" align=\"center\">%2</td>"
                        "</tr></table>")
             .arg(kMarcaHora, kMarcaForma);
    return h;
}

// The footer takes two line heights of its font from the body height. Its text sits in the last
// line, with a rule one third of a line above it.
Status desenharPaginaCaixa(QPagedPaintDevice &device, const DiaCaixa &dia)
{
    QPainter p;
    if (Status s = comecarImpressao(p, device); !s)
        return s;
    // The body is 8 pt and the footer 7 pt. The footer metrics are measured on the device, so
    // heights are in device units like width() and height().
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    fonte.setPointSizeF(8);
    QFont rodape = fonte;
    rodape.setPointSizeF(7);
    const QFontMetricsF fmRodape(rodape, &device);
    const qreal largura = device.width();
    const qreal altura = device.height() - 2 * fmRodape.height();

    QTextDocument doc;
    // Giving the layout the device makes it measure in device units. The document margin is zero
    // because the page's own margins already frame the area.
    doc.documentLayout()->setPaintDevice(&device);
    doc.setDefaultFont(fonte);
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(largura, altura));
    QFont fonteGrafico = fonte;
    // A pixel size, so the charts' text has the same size in their 96 dpi layout whatever the
    // device's resolution.
    fonteGrafico.setPixelSize(9);
    GraficosNoTexto graficos(dia, fonteGrafico);
    // The handler is a local in this function, so it stays alive for every draw below.
    doc.documentLayout()->registerHandler(kObjetoGrafico, &graficos);
    doc.setHtml(htmlPaginaCaixa(dia));
    // Each chart is 48% of the page width, at a height of 0.6 of that. A body 2000 units wide
    // gives 960 by 576.
    const QSizeF tamanho(largura * 0.48, largura * 0.48 * 0.6);
    trocarMarca(doc, kMarcaHora, 0, tamanho);
    trocarMarca(doc, kMarcaForma, 1, tamanho);

    // Read after the placeholders are replaced, because the chart objects change the layout's
    // height.
    const int paginas = doc.pageCount();
    const QString emitido = QStringLiteral("Emitido em ") + dia.emitido.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    for (int i = 0; i < paginas; ++i) {
        // A new page is started before every page except the first. On failure the painter is
        // ended before returning.
        if (i > 0 && !device.newPage()) {
            p.end();
            return Error::of(QStringLiteral("Não foi possível iniciar uma nova página."), Error::Kind::Device);
        }
        // Page i shows the slice of the continuous layout from i*altura to (i+1)*altura. The
        // painter is moved up by i pages and clipped to that slice, and the paint context gets the
        // same clip so the layout can skip blocks outside it. Saving and restoring keeps the
        // footer free of that translation.
        p.save();
        const QRectF recorte(0, i * altura, largura, altura);
        p.translate(0, -i * altura);
        p.setClipRect(recorte);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = recorte;
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
        p.setFont(rodape);
        p.setPen(Qt::darkGray);
        const QRectF linha(0, device.height() - fmRodape.height(), largura, fmRodape.height());
        p.drawLine(QPointF(0, linha.top() - fmRodape.height() / 3),
                   QPointF(largura, linha.top() - fmRodape.height() / 3));
        p.drawText(linha, Qt::AlignLeft | Qt::AlignVCenter, emitido);
        p.drawText(linha, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas));
    }
    return concluirImpressao(p);
}

// The writer lives in its own block so it is gone before the file's size is read. A size of 0,
// which is also what a missing file reports, is turned into an error.
Status gravarPdfCaixa(const QString &arquivo, const DiaCaixa &dia)
{
    {
        QPdfWriter pdf(arquivo);
        pdf.setTitle(kTituloPagina + QStringLiteral(" - PDV %1 - Caixa %2").arg(dia.terminal).arg(dia.caixa));
        pdf.setCreator(QStringLiteral("PDV"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // Millimetre margins and 300 dpi, the same A4 page and margins that
        // imprimirPaginaDiaPadrao sets on a printer.
        pdf.setPageMargins(QMarginsF(12, 12, 12, 10), QPageLayout::Millimeter);
        pdf.setResolution(300);
        if (Status s = desenharPaginaCaixa(pdf, dia); !s)
            return s;
    }
    if (QFileInfo(arquivo).size() == 0)
        return Error::of(QStringLiteral("Não foi possível gravar %1").arg(arquivo), Error::Kind::Device);
    return success();
}

} // namespace pdv::cashregister

#include "paginacaixa.moc"
