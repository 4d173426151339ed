/*
 * Builds the flat list of lines a printer sends: the client lines repeated for each copy, an empty
 * line replaced, and a separator chosen by the printer between copies.
 */
#include "card/receipt.h"

namespace pdv::card {

QStringList CardReceipt::printLines(const QStringList &separator, const QString &emptyLine) const
{
    QStringList out;
    // A `copies` value of 0 or below prints two copies.
    const int n = copies > 0 ? copies : 2;
    for (int copy = 0; copy < n; ++copy) {
        if (copy > 0)
            out << separator;
        for (const QString &line : lines)
            out << (line.isEmpty() ? emptyLine : line);
    }
    return out;
}

QStringList CardReceipt::tearOffSeparator()
{
    return {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), kTearOff,
            QStringLiteral(" "), QStringLiteral(" ")};
}

QStringList CardReceipt::blankSeparator()
{
    return QStringList(5, QStringLiteral(" "));
}

} // namespace pdv::card
