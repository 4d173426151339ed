#pragma once

// Printing receipt text on the text printer of a document kind: the coupon
// lines (Imprimir_Produto_Matricial), and the shop's heading and footer
// files written straight to a port (Imprimir_Cabecalho, Imprimir_Rodape).
// Failures come back as values; the screen shows them.

#include "data/terminalsettings.h"
#include "documents/textprinter.h"
#include "platform/result.h"

#include <QDateTime>
#include <QStringList>

namespace pdv::documents {

// Every line from `primeira` to the end, each after the condensed-print
// control (Condensado_Matricial), accents removed, ended by CR LF; the port
// is opened for this document and closed after its last line.
Status Imprimir_Produto_Matricial(const data::TerminalSettings &settings, const QStringList &linhas, int primeira,
                                  int tipo = data::TerminalSettings::Sale);
Status imprimirLinhas(TextPrinter &impressora, const QByteArray &condensado, const QStringList &linhas, int primeira);

// What the operator reads when printing failed.
QString mensagemErroImpressao(const Status &falha);

// The heading file on the port of the document kind, each comma-separated
// field centred in `largura`; with `linhaData`, a date and time line. No
// heading file: nothing is printed (and no error).
Status Imprimir_Cabecalho(const data::TerminalSettings &settings, int tipo, bool linhaData, int largura,
                          const QDateTime &quando);

// The footer file on the port of the document kind, centred in the coupon
// width. No footer file is an error for the caller to report.
Status Imprimir_Rodape(const data::TerminalSettings &settings, int tipo);

} // namespace pdv::documents
