#pragma once

// What every per-model card receipt routine shares: the client's lines made
// safe for a printer, the copies, the retry question of the routines that
// check each line, and the pauses.

#include "card/receipt.h"

#include <QString>
#include <QStringList>

namespace pdv {
class Prompter;
class Waiter;
} // namespace pdv

namespace pdv::card {

// What the receipt routines need from the program around them. Non-owning;
// either may be null (no pause, no question: a failure is then final).
struct ReceiptServices {
    Waiter *waiter = nullptr;
    Prompter *prompter = nullptr;
};

// A client line as a printer may take it: every control character (below
// 32, and 127) becomes a space, so a line can neither end early nor carry a
// printer command, and its columns stay where the client put them.
QString printableLine(const QString &line);

// Inside a command-string command the terminator "}" is also data, and
// becomes a space as well.
QString commandLine(const QString &line);

// The lines of one copy, made printable, an empty client line printed as
// `emptyLine`.
QStringList copyLines(const CardReceipt &receipt, const QString &emptyLine);

// Copies to print: the receipt's count, 2 when it is 0 or less.
int copiesOf(const CardReceipt &receipt);

// The question of the routines that check the printer line by line:
// "Tentar imprimir novamente ?" / "Impressora não responde." (Yes/No, title
// "Atenção"). No prompter counts as No.
bool askPrintAgain(Prompter *prompter);
inline const QString kPrintAgainQuestion = QStringLiteral("Tentar imprimir novamente ?\nImpressora não responde.");
inline const QString kPrintAgainTitle = QStringLiteral("Atenção");

// A model whose driver has no linked voucher or managerial report.
inline const QString kNoReceiptOnThisPrinter =
    QStringLiteral("A impressora fiscal configurada não imprime o comprovante do TEF.");

// The pause through the program's Waiter (none without one).
void pause(const ReceiptServices &services, int ms);

} // namespace pdv::card
