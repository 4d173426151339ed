/*
 * Turns the register report and movement vouchers into their outputs: fixed-width text lines for
 * the text printer, the fiscal printer's managerial report and the backup file, painted pages for
 * a PDF or a printer, and xlsx workbooks through libxlsxwriter. The text paths start from
 * RelatorioCaixa::linhas at a width and append the counted values from linhasInformadas. The
 * spreadsheets read the LinhaRelatorio values directly, so amounts stay numbers. Painting goes
 * through comecarImpressao and concluirImpressao, which turn QPainter failures into errors.
 */
#include "cashregister/saida.h"

#include "documents/textprinter.h"
#include "fiscal/fiscalprinter.h"
#include "ui/fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <functional>

namespace pdv::cashregister {

Destino destinoImpressao(const data::Configuracao &c)
{
    const QString padrao = c.Alterar_Padrao();
    // Alterar_Matricial wins over the default document: when it is set, the text printer is chosen
    // even if the default is fiscal.
    if (c.Alterar_Matricial() || padrao == QLatin1String("M"))
        return Destino::Texto;
    // A fiscal default only counts when the configured model can print managerial reports;
    // otherwise nothing prints.
    if (padrao == QLatin1String("F") && fiscal::capabilitiesOf(c.Impressora_Fiscal()).managerialReports)
        return Destino::Fiscal;
    return Destino::Nenhum;
}

bool perguntarImpressaoFechamento(const data::Configuracao &c)
{
    const QString padrao = c.Alterar_Padrao();
    // Either default letter or either Alterar flag counts as a printer in use; Alterar_Fiscal
    // counts here but plays no part in destinoImpressao.
    return c.sim(QStringLiteral("Imprimir_Fechamento"))
        && (padrao == QLatin1String("M") || padrao == QLatin1String("F") || c.Alterar_Fiscal()
            || c.Alterar_Matricial());
}

namespace {

// One label per form, in the order of the TextosInformados fields; each label has the same length,
// for example five spaces, Dinheiro, padding to column 26's colon, then five spaces, which makes
// 31 columns in all.
const char *const kRotulosInformados[kFormas] = {
    "     Dinheiro            :     ", "     Cheque a Vista      :     ", "     Cartao              :     ",
    "     A Prazo             :     ", "     Ticket              :     ", "     Cheque a Prazo      :     ",
};

// A label and its value within the width: the spaces after the colon give
// way to a long value.
QString rotuloEValor(const QString &rotulo, const QString &valor, int largura)
{
    QString r = rotulo;
    // Only the trailing spaces shrink, and at least one stays. For example, at width 38 a
    // 31-column label takes a 7-character value unchanged, while an 8-character value drops one
    // space. Once only one trailing space is left, the line may run past the width.
    while (r.size() + valor.size() > largura && r.endsWith(QLatin1String("  ")))
        r.chop(1);
    return r + valor;
}

// A text in lines of the width, the first after `primeiro`, the others
// indented as far; a word longer than a line is cut.
QStringList quebrar(const QString &primeiro, const QString &texto, int largura)
{
    // The text column is what the width leaves after the prefix. It is at least 1, so a prefix as
    // wide as the line cannot stop the slicing loop from advancing.
    const int cabe = std::max(1, largura - int(primeiro.size()));
    QStringList partes;
    QString normalizado = texto;
    // CRLF becomes a single break and each paragraph starts a new line. Runs of spaces collapse
    // because empty words are skipped.
    normalizado.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &paragrafo : normalizado.split(QLatin1Char('\n'))) {
        QString linha;
        for (QString palavra : paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // An overlong word flushes the pending line and goes out in full-column slices; the
            // shorter rest then joins lines like any word. For example, with a 28-column text area
            // a 60-character word gives two 28-character lines and carries 4 characters on.
            while (int(palavra.size()) > cabe) {
                if (!linha.isEmpty()) {
                    partes << linha;
                    linha.clear();
                }
                partes << palavra.left(cabe);
                palavra = palavra.mid(cabe);
            }
            // A word whose length is an exact multiple of the column is used up entirely by the
            // slicing.
            if (palavra.isEmpty())
                continue;
            if (linha.isEmpty()) {
                linha = palavra;
            } else if (int(linha.size() + 1 + palavra.size()) <= cabe) {
                linha += QLatin1Char(' ') + palavra;
            } else {
                partes << linha;
                linha = palavra;
            }
        }
        if (!linha.isEmpty())
            partes << linha;
    }
    // Text with no words still yields the prefix alone, so the label line is printed.
    if (partes.isEmpty())
        return {primeiro};
    // Continuation lines are indented by the prefix's length, so the text stays under the first
    // line's text.
    const QString recuo(primeiro.size(), QLatin1Char(' '));
    for (int i = 0; i < partes.size(); ++i)
        partes[i] = (i == 0 ? primeiro : recuo) + partes[i];
    return partes;
}

} // namespace

QStringList linhasInformadas(const TextosInformados &valores, int largura)
{
    // The heading is kept whole; only the form lines are fitted to the width.
    QStringList out{kValoresInformados};
    // The form lines use the same larguraRelatorio width as the report's own lines.
    const int w = larguraRelatorio(largura);
    for (int i = 0; i < kFormas; ++i)
        out << rotuloEValor(QString::fromLatin1(kRotulosInformados[i]), valores[i].trimmed(), w);
    return out;
}

QStringList linhasRelatorioImpresso(const RelatorioCaixa &r, const TextosInformados &valores, int largura, int saltos)
{
    // The counted values follow the report lines, then come saltos empty lines.
    QStringList out = r.linhas(largura) + linhasInformadas(valores, largura);
    for (int i = 0; i < saltos; ++i)
        out << QString();
    return out;
}

Status imprimirTexto(const data::TerminalSettings &settings, const QStringList &linhas)
{
    // The port is the terminal settings' CashReport entry; a failure to open is returned
    // unchanged.
    auto printer = documents::TextPrinter::open(settings, settings.Porta_Impressao(data::TerminalSettings::CashReport));
    if (!printer)
        return printer.error();
    // A failed write returns its error without reaching close; otherwise the result is the status
    // returned by close.
    if (Status s = (*printer)->lines(linhas); !s)
        return s;
    return (*printer)->close();
}

fiscal::FiscalResult imprimirGerencial(fiscal::FiscalPrinter &printer, const QStringList &linhas)
{
    QStringList semAcento;
    // Each line loses its accents and control characters before all the lines are joined with CRLF
    // into one managerial report.
    for (const QString &l : linhas)
        semAcento << ui::semControle(ui::Remover_Acentos(l));
    return printer.Imprimir_Gerencial(semAcento.join(QStringLiteral("\r\n")), false);
}

Status comecarImpressao(QPainter &p, QPagedPaintDevice &device)
{
    if (!p.begin(&device))
        return Error::of(QStringLiteral("Não foi possível iniciar a impressão do relatório."), Error::Kind::Device);
    return success();
}

Status concluirImpressao(QPainter &p)
{
    if (!p.end())
        return Error::of(QStringLiteral("Não foi possível concluir a impressão do relatório."), Error::Kind::Device);
    return success();
}

Status desenharRelatorio(QPagedPaintDevice &device, const QString &titulo, const QStringList &linhas)
{
    QPainter p;
    if (Status s = comecarImpressao(p, device); !s)
        return s;
    // The body uses the system fixed-pitch font at 9 pt so the report's columns stay aligned; the
    // title uses a bold copy at 12 pt.
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixa.setPointSizeF(9);
    QFont negrito = fixa;
    negrito.setBold(true);
    negrito.setPointSizeF(12);

    // The device's width and height are its printable area in device units, which are dots at the
    // device's resolution, so every position below is in those units.
    const QRect area(0, 0, device.width(), device.height());
    // Draws the title on the left and the page number on the right in one band as tall as the bold
    // font. It returns the y where the body starts: that band plus one body line's height.
    auto cabecalho = [&](int pagina) {
        p.setFont(negrito);
        const QFontMetrics fm(negrito, &device);
        p.drawText(QRect(0, 0, area.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, titulo);
        p.setFont(fixa);
        const QFontMetrics fmp(fixa, &device);
        p.drawText(QRect(0, 0, area.width(), fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Página %1").arg(pagina));
        return fm.height() + fmp.height();
    };
    const QFontMetrics fm(fixa, &device);
    int pagina = 1;
    int y = cabecalho(pagina);
    for (const QString &linha : linhas) {
        // A line that would cross the bottom first starts a new page. A page is only added when a
        // line remains to be drawn, so there is never an empty last page.
        if (y + fm.height() > area.height()) {
            if (!device.newPage()) {
                // The painter is ended before returning so the device is not left in the middle of
                // painting.
                p.end();
                return Error::of(QStringLiteral("Não foi possível iniciar uma nova página."), Error::Kind::Device);
            }
            y = cabecalho(++pagina);
        }
        // Text is drawn on its baseline, hence y plus the ascent.
        p.drawText(0, y + fm.ascent(), ui::semControle(linha));
        y += fm.height();
    }
    return concluirImpressao(p);
}

Status gravarPdf(const QString &arquivo, const QString &titulo, const QStringList &linhas)
{
    {
        QPdfWriter pdf(arquivo);
        pdf.setTitle(titulo);
        pdf.setCreator(QStringLiteral("PDV"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // At 300 dpi the device units are dots, and the font metrics taken against the device
        // scale to match.
        pdf.setResolution(300);
        if (Status s = desenharRelatorio(pdf, titulo, linhas); !s)
            return s;
    }
    // An empty or absent file is treated as failure; this check is the only sign of a failed write
    // that this function sees.
    if (QFileInfo(arquivo).size() == 0)
        return Error::of(QStringLiteral("Não foi possível gravar %1").arg(arquivo), Error::Kind::Device);
    return success();
}

namespace {

Status erroPlanilha(const QString &arquivo, lxw_error erro)
{
    return Error::of(
        QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, QString::fromUtf8(lxw_strerror(erro))),
        Error::Kind::Device, int(erro));
}

// Text is written as text, never as a formula, whatever the back-office's
// descriptions begin with.
void escreverTexto(lxw_worksheet *folha, lxw_row_t linha, lxw_col_t col, const QString &t, lxw_format *f = nullptr)
{
    // worksheet_write_string stores a string cell, so a text that begins with '=' stays text.
    worksheet_write_string(folha, linha, col, t.toUtf8().constData(), f);
}

struct Formatos {
    lxw_format *numero = nullptr;
    lxw_format *negrito = nullptr;

    // Both formats are added to the workbook, which owns them; the struct only holds the pointers.
    explicit Formatos(lxw_workbook *livro) : numero(workbook_add_format(livro)), negrito(workbook_add_format(livro))
    {
        format_set_num_format(numero, "#,##0.00");
        format_set_bold(negrito);
    }
};

// The sheet "Caixa": the report lines, then the counted values. Returns the
// next free row.
lxw_row_t folhaCaixa(lxw_workbook *livro, const Formatos &fmt, const QString &titulo, const RelatorioCaixa &r,
                     const TextosInformados &valores)
{
    // Column A holds names, B holds values and C holds the one-character sign.
    lxw_worksheet *folha = workbook_add_worksheet(livro, "Caixa");
    worksheet_set_column(folha, 0, 0, 36, nullptr);
    worksheet_set_column(folha, 1, 1, 14, nullptr);
    worksheet_set_column(folha, 2, 2, 4, nullptr);

    lxw_row_t linha = 0;
    escreverTexto(folha, linha++, 0, titulo, fmt.negrito);
    for (const LinhaRelatorio &l : r.todas()) {
        // A rule becomes an empty row.
        if (l.tipo == LinhaRelatorio::Tipo::Traco) {
            ++linha;
            continue;
        }
        // TotalEm lines keep only the form in nome, so the prefix is added here; other names lose
        // the padding used for text alignment.
        const QString rotulo =
            l.tipo == LinhaRelatorio::Tipo::TotalEm ? QStringLiteral("TOTAL EM ") + l.nome.toUpper() : l.nome.trimmed();
        // Lines without a value are headings and are written in bold.
        escreverTexto(folha, linha, 0, rotulo, l.temValor() ? nullptr : fmt.negrito);
        if (l.temValor()) {
            // The value is rounded to cents and stored as a number in the #,##0.00 format, so it
            // can be summed.
            worksheet_write_number(folha, linha, 1, ui::Arredondar(l.valor, 2), fmt.numero);
            if (!l.sinal.isSpace())
                escreverTexto(folha, linha, 2, QString(l.sinal));
        }
        ++linha;
    }
    // An empty row separates the report from the counted values.
    ++linha;
    escreverTexto(folha, linha++, 0, kValoresInformados, fmt.negrito);
    for (int i = 0; i < kFormas; ++i) {
        escreverTexto(folha, linha, 0, rotuloForma(i + 1));
        // The typed text is parsed with Valor_Numerico so the cell holds a number.
        worksheet_write_number(folha, linha, 1, ui::Valor_Numerico(valores[i]), fmt.numero);
        ++linha;
    }
    // Returns the row after the last one written; exportarXlsxDia places the drawer check below
    // it.
    return linha;
}

// A new workbook filled by `preencher`, then written.
Status gravarPlanilha(const QString &arquivo, const std::function<void(lxw_workbook *)> &preencher)
{
    // encodeName gives the path in the file system's encoding, as the C library expects.
    const QByteArray nome = QFile::encodeName(arquivo);
    lxw_workbook *livro = workbook_new(nome.constData());
    if (!livro)
        return Error::of(QStringLiteral("Não foi possível criar %1").arg(arquivo), Error::Kind::Device);
    // The callback adds the sheets and formats. workbook_close writes and frees the workbook, so
    // any write failure surfaces there.
    preencher(livro);
    if (const lxw_error erro = workbook_close(livro); erro != LXW_NO_ERROR)
        return erroPlanilha(arquivo, erro);
    return success();
}

} // namespace

Status exportarXlsx(const QString &arquivo, const QString &titulo, const RelatorioCaixa &r,
                    const TextosInformados &valores)
{
    return gravarPlanilha(arquivo,
                          [&](lxw_workbook *livro) { folhaCaixa(livro, Formatos(livro), titulo, r, valores); });
}

namespace {

// Beside the counted values of the sheet "Caixa": what was expected per form
// and the difference, as numbers.
void gavetaNaFolha(lxw_worksheet *folha, const Formatos &fmt, const DiaCaixa &dia, lxw_row_t linha)
{
    // Columns D and E get the same width as the expected values in B.
    worksheet_set_column(folha, 3, 4, 14, nullptr);
    escreverTexto(folha, linha, 0, QStringLiteral("Conferência da gaveta"), fmt.negrito);
    escreverTexto(folha, linha, 1, QStringLiteral("Esperado"), fmt.negrito);
    escreverTexto(folha, linha, 3, QStringLiteral("Contado"), fmt.negrito);
    escreverTexto(folha, linha, 4, QStringLiteral("Diferença"), fmt.negrito);
    ++linha;
    // The expected value is always written; the counted value and the difference only when a count
    // exists.
    for (int i = 0; i < kFormas; ++i, ++linha) {
        escreverTexto(folha, linha, 0, rotuloForma(i + 1));
        worksheet_write_number(folha, linha, 1, dia.esperado[i], fmt.numero);
        if (!dia.contado)
            continue;
        worksheet_write_number(folha, linha, 3, (*dia.contado)[i], fmt.numero);
        // The difference is computed in whole cents with each side rounded first, so 10.10 counted
        // against 10.00 expected gives exactly 0.10.
        const qint64 d = qRound64((*dia.contado)[i] * 100) - qRound64(dia.esperado[i] * 100);
        worksheet_write_number(folha, linha, 4, double(d) / 100, fmt.numero);
    }
}

void folhaVendas(lxw_workbook *livro, const Formatos &fmt, const DiaCaixa &dia)
{
    lxw_worksheet *folha = workbook_add_worksheet(livro, "Vendas");
    // The date-time format is added once per call.
    lxw_format *hora = workbook_add_format(livro);
    format_set_num_format(hora, "dd/mm/yyyy hh:mm:ss");
    worksheet_set_column(folha, 0, 0, 10, nullptr);
    worksheet_set_column(folha, 1, 1, 19, nullptr);
    worksheet_set_column(folha, 2, 2, 14, nullptr);
    worksheet_set_column(folha, 3, 3, 30, nullptr);
    worksheet_set_column(folha, 4, 4, 14, nullptr);
    const char *const cabecalho[] = {"Número", "Hora", "Operador", "Formas", "Valor"};
    for (lxw_col_t c = 0; c < 5; ++c)
        worksheet_write_string(folha, 0, c, cabecalho[c], fmt.negrito);
    // Freezes the header row.
    worksheet_freeze_panes(folha, 1, 0);
    lxw_row_t linha = 1;
    qint64 total = 0;
    for (const VendaDoDia &v : dia.vendas) {
        worksheet_write_number(folha, linha, 0, double(v.numero), nullptr);
        if (v.hora.isValid()) {
            // lxw_datetime takes each part separately; milliseconds are dropped. An invalid time
            // leaves the cell empty.
            lxw_datetime quando{v.hora.date().year(), v.hora.date().month(),  v.hora.date().day(),
                                v.hora.time().hour(), v.hora.time().minute(), double(v.hora.time().second())};
            worksheet_write_datetime(folha, linha, 1, &quando, hora);
        }
        escreverTexto(folha, linha, 2, v.operador);
        escreverTexto(folha, linha, 3, v.formas.join(QStringLiteral(", ")));
        worksheet_write_number(folha, linha, 4, v.valor, fmt.numero);
        // The total is summed in cents to avoid floating-point drift, then converted back.
        total += qRound64(v.valor * 100);
        ++linha;
    }
    // The filter spans the header to the last sale and is skipped when there are no sales; the
    // TOTAL row lies outside it, so filtering never hides the total.
    if (linha > 1)
        worksheet_autofilter(folha, 0, 0, linha - 1, 4);
    escreverTexto(folha, linha, 0, QStringLiteral("TOTAL"), fmt.negrito);
    worksheet_write_number(folha, linha, 4, double(total) / 100, fmt.numero);
}

} // namespace

Status exportarXlsxDia(const QString &arquivo, const QString &titulo, const DiaCaixa &dia,
                       const TextosInformados &valores)
{
    return gravarPlanilha(arquivo, [&](lxw_workbook *livro) {
        const Formatos fmt(livro);
        const lxw_row_t linha = folhaCaixa(livro, fmt, titulo, dia.relatorio, valores);
        // The drawer block goes one row below the counted values, on the sheet looked up by its
        // name.
        gavetaNaFolha(workbook_get_worksheet_by_name(livro, "Caixa"), fmt, dia, linha + 1);
        folhaVendas(livro, fmt, dia);
    });
}

Status gravarUltimoCaixa(const QString &arquivo, const QStringList &linhas, int saltos)
{
    // The folder is created first; if that fails, the failure shows up as the open error.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // QSaveFile writes to a temporary file and only replaces the old copy on commit, so a failed
    // write keeps the previous backup.
    QSaveFile out(arquivo);
    if (!out.open(QIODevice::WriteOnly))
        return Error::of(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, out.errorString()),
                         Error::Kind::Device);
    QByteArray bytes;
    for (const QString &l : linhas)
        bytes += ui::Remover_Acentos(l).toUtf8() + "\r\n";
    for (int i = 0; i < saltos; ++i)
        bytes += "\r\n";
    // A short write and a failed commit are both reported as failure; without a commit the old
    // file stays.
    if (out.write(bytes) != bytes.size() || !out.commit())
        return Error::of(QStringLiteral("Não foi possível gravar %1").arg(arquivo), Error::Kind::Device);
    return success();
}

Result<std::optional<QStringList>> lerUltimoCaixa(const QString &arquivo)
{
    QFile in(arquivo);
    // A missing file is not an error and gives nullopt.
    if (!in.exists())
        return std::optional<QStringList>();
    if (!in.open(QIODevice::ReadOnly))
        return Error::of(QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, in.errorString()),
                         Error::Kind::Device);
    // Read as UTF-8 with CRLF folded. One final line end is dropped so the split adds no extra
    // empty entry, while the saltos empty lines written after the report come back as empty
    // entries.
    QString texto = QString::fromUtf8(in.readAll());
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    return std::optional<QStringList>(texto.split(QLatin1Char('\n')));
}

QStringList comprovanteMovimento(const Movimento &m, int terminal, const QString &responsavel, const QDateTime &agora,
                                 int largura, int saltos)
{
    const int w = larguraRelatorio(largura);
    QStringList out;
    // The terminal number is padded to two digits, so terminal 1 prints as PDV 01.
    out << QStringLiteral("PDV ") + QString::number(terminal).rightJustified(2, QLatin1Char('0'));
    out << QStringLiteral("Data: ") + agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
            + agora.toString(QStringLiteral("HH:mm:ss"));
    out << QString(w, QLatin1Char('-'));
    // The movement name is cut at the width; the motive wraps under its label instead.
    out << (QStringLiteral("Movimento: ") + m.tipo.descricao).left(w);
    if (!m.motivo.trimmed().isEmpty())
        out += quebrar(QStringLiteral("Motivo  : "), m.motivo, w);
    if (m.contaPagar > 0)
        out << QStringLiteral("Contas Pagar  : ") + QString::number(m.contaPagar);
    // Forms are numbered from 1 for rotuloForma and from 0 in valores. Only values above zero
    // print, so zero and NaN are skipped.
    for (int i = 1; i <= kFormas; ++i) {
        const double v = m.valores[i - 1];
        if (!(v > 0))
            continue;
        const QString rotulo = rotuloForma(i);
        // The label is padded to 15 columns, then ": " follows, so every amount starts at column
        // 17, right-aligned in 10.
        out << rotulo + QStringLiteral(": ") + QString(std::max(0, 15 - int(rotulo.size())), QLatin1Char(' '))
                + dinheiro(v).rightJustified(10, QLatin1Char(' '));
    }
    out << QString();
    // "Total: " plus 10 spaces is also 17 columns, so the total lines up with the form amounts.
    out << QStringLiteral("Total: ") + QString(10, QLatin1Char(' '))
            + dinheiro(m.total).rightJustified(10, QLatin1Char(' '));
    out << QString();
    out << (QStringLiteral("Respons. : ") + responsavel).left(w);
    for (int i = 0; i < saltos; ++i)
        out << QString();
    return out;
}

fiscal::FiscalResult registrarNaImpressoraFiscal(fiscal::FiscalPrinter &printer, const Movimento &m)
{
    // Any value of es other than "E" is a withdrawal. Only the total is sent, not its split by
    // form.
    return m.es == QLatin1String("E") ? printer.Suprimento(m.total) : printer.Sangria(m.total);
}

} // namespace pdv::cashregister
