/*
 * Renders a consignment in three ways. textoConsignacao builds the plain lines.
 * imprimirConsignacao sends them to the sale's text printer once per copy, and imprimirConsignados
 * sends them in two openings of the printer. htmlConsignacao builds an HTML page of the same data
 * with configurable decimals. cabecalhoConsignacao reads the heading file and splits each line
 * into fields, which both layouts place above the date. Totals are summed from each item's
 * quantity times unit price rather than read from storage.
 */
#include "trocas/impressaoconsignacao.h"

#include "data/terminalsettings.h"
#include "documents/cupomarquivos.h"
#include "documents/textprinter.h"
#include "platform/waiter.h"
#include "ui/fields.h"

#include <QRegularExpression>

namespace pdv::trocas {

QStringList textoConsignacao(const DadosImpressaoConsignacao &d)
{
    QStringList l;
    // The leading empty line is one that imprimirConsignados removes.
    l << QString();
    for (const QString &campo : d.cabecalho)
        l << QString(std::max<qsizetype>(0, (40 - campo.size()) / 2), QLatin1Char(' ')) + campo;
    l << QStringLiteral("Data:") + d.agora.toString(QStringLiteral("dd/MM/yyyy")) + QString(15, QLatin1Char(' '))
            + QStringLiteral("Hora:") + d.agora.toString(QStringLiteral("HH:mm:ss"));
    l << QString() << QStringLiteral("--------------Consignacao---------------")
      << QStringLiteral("Codigo  : ") + (d.numero > 0 ? QString::number(d.numero) : QString())
      << QStringLiteral("Nome    : ") + QString::number(d.cliente) + QStringLiteral(" - ") + d.nome
      << QStringLiteral("Endereco: ") + d.endereco
      << QStringLiteral("Tel.    : ") + d.fone.left(15).leftJustified(16) + QStringLiteral(" Data: ")
            + d.agora.toString(QStringLiteral("dd/MM/yyyy"))
      << QString();
    l << QStringLiteral("-CODIGO--DESCRICAO----------------------")
      << QStringLiteral("-REFERENCIA---QTDE-----VALOR------TOTAL-");
    // Clothes mode adds a third heading and a brand, colour and size line under each item.
    if (d.modoRoupas)
        l << QStringLiteral("-MARCA-----------COR-------------TAMANHO");
    double total = 0, itens = 0;
    for (const ItemImpresso &i : d.itens) {
        const double t = i.qtde * i.unitario;
        total += t;
        itens += i.qtde;
        // Code right-aligned in 7 columns, then 2 spaces and up to 31 characters of name: 40
        // columns.
        l << QString::number(i.produto).rightJustified(7) + QStringLiteral("  ") + i.nome.left(31);
        // Reference 14 + quantity 4 + 2 + unit price 8 + 2 + total 9 + 3 = 42 columns. A figure
        // wider than its column keeps only its first characters.
        l << i.referencia.left(13).leftJustified(14) + ui::Formatar_Numero(i.qtde, 0).left(4).rightJustified(4)
                + QStringLiteral("  ") + ui::Formatar_Numero(i.unitario, 2).left(8).rightJustified(8)
                + QStringLiteral("  ") + ui::Formatar_Numero(t, 2).left(9).rightJustified(9) + QStringLiteral("   ");
        if (d.modoRoupas)
            l << i.marca.left(15).leftJustified(15) + QStringLiteral("  ") + i.cor.left(15).leftJustified(15)
                    + QStringLiteral(" ") + i.tamanho;
    }
    l << QString() << QString(18, QLatin1Char(' ')) + QStringLiteral("Total : ") + ui::Formatar_Numero(total, 2)
      << QString(18, QLatin1Char(' ')) + QStringLiteral("Itens : ") + ui::Formatar_Numero(itens, 0) << QString()
      << QStringLiteral("Vendedor: ") + d.vendedor << QString();
    // The free text is split on LF or CRLF, so each of its lines prints on its own line.
    l << d.texto.split(QRegularExpression(QStringLiteral("\r?\n")));
    l << QString() << QString() << QStringLiteral("Ass. Cliente: __________________________") << QString()
      << QStringLiteral("Ass. Responsavel: ______________________") << QString();
    return l;
}

Status imprimirConsignacao(const data::TerminalSettings &settings, const DadosImpressaoConsignacao &d, int vias,
                           int saltos, bool corte)
{
    auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(0));
    if (!impressora)
        return impressora.error();
    const QStringList linhas = textoConsignacao(d);
    // A vias value below 1 still prints one copy. Each copy is followed by its blank lines and,
    // when corte is set, the cut control bytes.
    for (int v = 0; v < std::max(1, vias); ++v) {
        if (Status s = (*impressora)->lines(linhas); !s)
            return s;
        if (Status s = (*impressora)->blankLines(saltos); !s)
            return s;
        if (corte) {
            if (Status s = (*impressora)->writeControl(QByteArray("\x1bw")); !s)
                return s;
        }
    }
    return (*impressora)->close();
}

namespace {

QString linhasHtml(const QStringList &linhas)
{
    // The whole block is escaped, so names and free text cannot break the markup.
    return QStringLiteral("<pre>") + linhas.join(QLatin1Char('\n')).toHtmlEscaped() + QStringLiteral("</pre>");
}

} // namespace

QString htmlConsignacao(const DadosImpressaoConsignacao &d, int casasQtde, int casasValor)
{
    const QString branco(QChar(0xA0));
    const QString recuo(18, QChar(0xA0));
    QString h = QStringLiteral("<html><body><h2>Consignação</h2>");
    h += linhasHtml({QStringLiteral("CÓDIGO: ") + QString::number(d.numero),
                     QStringLiteral("Cliente   : ") + QString::number(d.cliente) + QStringLiteral(" - ") + d.nome,
                     QStringLiteral("Endereço  : ") + d.endereco,
                     QStringLiteral("Telefone  : ") + d.fone.left(15).leftJustified(16), branco,
                     QStringLiteral("Data: ") + d.agora.toString(QStringLiteral("dd/MM/yyyy"))
                         + QString(15, QLatin1Char(' ')) + QStringLiteral("Hora: ")
                         + d.agora.toString(QStringLiteral("HH:mm:ss"))});
    h += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
    // The titles are UTF-8 literals, so they are converted with fromUtf8 to keep the accents.
    for (const char *titulo : {"Código", "Nome", "Referência", "Qtde", "Unitário", "Total"})
        h += QStringLiteral("<th>") + QString::fromUtf8(titulo) + QStringLiteral("</th>");
    h += QStringLiteral("</tr>");
    double total = 0, itens = 0;
    auto direita = [](const QString &t) {
        return QStringLiteral("<td align=\"right\">") + t + QStringLiteral("</td>");
    };
    for (const ItemImpresso &i : d.itens) {
        const double t = i.qtde * i.unitario;
        total += t;
        itens += i.qtde;
        // Names and references are escaped, and figures use the configured decimals. The totals at
        // the bottom always use 2 decimals for value and 0 for items.
        h += QStringLiteral("<tr>") + direita(QString::number(i.produto)) + QStringLiteral("<td>")
            + i.nome.toHtmlEscaped() + QStringLiteral("</td><td>") + i.referencia.toHtmlEscaped()
            + QStringLiteral("</td>") + direita(ui::Formatar_Numero(i.qtde, casasQtde))
            + direita(ui::Formatar_Numero(i.unitario, casasValor)) + direita(ui::Formatar_Numero(t, casasValor))
            + QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table>");
    QStringList fim{branco,
                    recuo + QStringLiteral("Total: ") + ui::Formatar_Numero(total, 2),
                    recuo + QStringLiteral("Itens: ") + ui::Formatar_Numero(itens, 0),
                    branco,
                    QStringLiteral("Vendedor: ") + d.vendedor,
                    branco};
    // The non-breaking space is appended before the split, so it lands at the end of the text's
    // last line.
    fim << (d.texto + branco).split(QRegularExpression(QStringLiteral("\r?\n")));
    fim << branco << QStringLiteral("Ass. Cliente: __________________________") << branco
        << QStringLiteral("Ass. Responsavel: ______________________") << branco;
    return h + linhasHtml(fim) + QStringLiteral("</body></html>");
}

QStringList cabecalhoConsignacao(const data::TerminalSettings &settings)
{
    QStringList campos;
    const QStringList linhas =
        documents::lerLinhas(settings.pathBanco(), documents::kArquivoCabecalho).value_or(QStringList());
    // Each heading line can hold several fields, and each field becomes its own heading line. A
    // missing heading file gives no fields.
    for (const QString &linha : linhas)
        campos << documents::camposSeparados(linha);
    return campos;
}

Status imprimirConsignados(const data::TerminalSettings &settings, Waiter &waiter, const DadosImpressaoConsignacao &d,
                           int saltos)
{
    QStringList linhas = textoConsignacao(d);
    linhas.removeFirst(); // the heading starts the paper here
    // For example, after the leading empty line is removed, 3 heading fields plus the date line
    // make the first 4 lines of the first part.
    const qsizetype fimCabecalho = d.cabecalho.size() + 1; // its fields and the date line
    {
        auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(0));
        if (!impressora)
            return impressora.error();
        if (Status s = (*impressora)->lines(linhas.mid(0, fimCabecalho)); !s)
            return s;
        if (Status s = (*impressora)->close(); !s)
            return s;
    }
    // The printer is closed before this 2000 ms wait, because its scope ends above.
    waiter.waitMs(2000);
    auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(0));
    if (!impressora)
        return impressora.error();
    if (Status s = (*impressora)->lines(linhas.mid(fimCabecalho)); !s)
        return s;
    // This part has no copies and no cut, only the blank lines after the body.
    if (Status s = (*impressora)->blankLines(saltos); !s)
        return s;
    return (*impressora)->close();
}

} // namespace pdv::trocas
