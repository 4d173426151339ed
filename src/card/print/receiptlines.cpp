/*
 * Helpers shared by the per-model receipt printers. They work without services: a null prompter
 * counts as No and a null waiter means no pause.
 */
#include "card/print/receiptlines.h"

#include "platform/prompter.h"
#include "platform/waiter.h"

namespace pdv::card {

QString printableLine(const QString &line)
{
    QString out = line;
    // Characters are replaced one for one, so the line keeps its length; a tab, for example,
    // becomes one space.
    for (QChar &c : out)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char(' ');
    return out;
}

QString commandLine(const QString &line)
{
    QString out = printableLine(line);
    out.replace(QLatin1Char('}'), QLatin1Char(' '));
    return out;
}

QStringList copyLines(const CardReceipt &receipt, const QString &emptyLine)
{
    QStringList out;
    out.reserve(receipt.lines.size());
    for (const QString &line : receipt.lines)
        out << (line.isEmpty() ? emptyLine : printableLine(line));
    return out;
}

int copiesOf(const CardReceipt &receipt)
{
    return receipt.copies > 0 ? receipt.copies : 2;
}

bool askPrintAgain(Prompter *prompter)
{
    if (!prompter)
        return false;
    // The default answer is No, so dismissing the question gives up.
    return prompter->ask(Message{kPrintAgainQuestion, kPrintAgainTitle, Icon::Question, Buttons::YesNo, Answer::No})
        == Answer::Yes;
}

void pause(const ReceiptServices &services, int ms)
{
    if (services.waiter && ms > 0)
        services.waiter->waitMs(ms);
}

} // namespace pdv::card
