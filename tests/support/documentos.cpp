/*
 * Reads back the files the program writes by running command-line tools and parsing their standard
 * output. pdftotext gives the text of a PDF, pdfinfo its page count, and unzip a single member of
 * an .xlsx. For an .xlsx, the shared-string table is read first, because sheet cells of type "s"
 * refer to it by position.
 */
#include "documentos.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace pdv::test {

namespace {

QString executar(const QString &programa, const QStringList &argumentos)
{
    // Any failure gives an empty string: a process that does not finish within 30 seconds, a crash
    // or a nonzero exit. Callers turn it into "" or -1.
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString textoPdf(const QString &arquivo)
{
    // "-raw" keeps the order in which the text was drawn, and "-" sends it to standard output
    // instead of a file.
    return executar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), arquivo, QStringLiteral("-")});
}

int paginasPdf(const QString &arquivo)
{
    // With the multiline option, "^" matches the "Pages:" line anywhere in pdfinfo's output. Empty
    // output or no such line gives -1.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(executar(QStringLiteral("pdfinfo"), {arquivo}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString membroZip(const QString &arquivo, const QString &membro)
{
    // "-p" writes the member to standard output; a missing member or archive makes unzip fail,
    // which gives "".
    return executar(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, membro});
}

QMap<QString, Celula> celulasXlsx(const QString &arquivo, int folha)
{
    // Each si element adds one entry, so a cell's index is the position of its si. Several t runs
    // inside one si are joined into one text.
    QStringList compartilhados;
    QXmlStreamReader textos(membroZip(arquivo, QStringLiteral("xl/sharedStrings.xml")));
    QString atual;
    while (!textos.atEnd()) {
        textos.readNext();
        if (textos.isStartElement() && textos.name() == QLatin1String("si"))
            atual.clear();
        else if (textos.isStartElement() && textos.name() == QLatin1String("t"))
            atual += textos.readElementText();
        else if (textos.isEndElement() && textos.name() == QLatin1String("si"))
            compartilhados << atual;
    }

    QMap<QString, Celula> out;
    // folha is used as the number in the file name: folha 1 reads sheet1.xml.
    QXmlStreamReader xml(membroZip(arquivo, QStringLiteral("xl/worksheets/sheet%1.xml").arg(folha)));
    QString ref;
    bool compartilhado = false, emLinha = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            // Each c element sets the reference and kind that the following v or t belongs to.
            ref = xml.attributes().value(QLatin1String("r")).toString();
            const QString tipo = xml.attributes().value(QLatin1String("t")).toString();
            compartilhado = tipo == QLatin1String("s");
            emLinha = tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str");
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            // For a shared cell, v is an index: <c r="B12" t="s"><v>3</v></c> gives the fourth
            // shared text, marked as text. An index out of range gives "". Other cells keep v as
            // written, and are marked as text only for types inlineStr and str.
            out[ref] = compartilhado ? Celula{compartilhados.value(v.toInt()), true} : Celula{v, emLinha};
        } else if (xml.isStartElement() && xml.name() == QLatin1String("t") && emLinha) {
            // An inline text comes from a t element and replaces any v value read for the same
            // reference. A cell with neither v nor t is absent from the map.
            out[ref] = Celula{xml.readElementText(), true};
        }
    }
    return out;
}

} // namespace pdv::test
