#pragma once

// Reading back what the program wrote: the text and pages of a PDF (with
// poppler's pdftotext and pdfinfo) and the cells of an .xlsx (a zip of XML,
// read with unzip).

#include <QMap>
#include <QString>

namespace pdv::test {

// The PDF's text in the order it was drawn; "" when it cannot be read.
QString textoPdf(const QString &arquivo);
// The number of pages; -1 when it cannot be read.
int paginasPdf(const QString &arquivo);

// One member of a zip as text.
QString membroZip(const QString &arquivo, const QString &membro);

struct Celula {
    QString valor; // a number as written ("100.5"), or the text
    bool texto = false;
};
// The cells of the sheet `folha` (1: the first) by reference ("B12"), the
// shared texts resolved.
QMap<QString, Celula> celulasXlsx(const QString &arquivo, int folha);

} // namespace pdv::test
