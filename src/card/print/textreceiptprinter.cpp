/*
 * Opens the text printer on every call, writes all copies with five one-space lines between them,
 * feeds five blank lines and closes the printer. Each step runs only if the one before succeeded,
 * and the first failure's message becomes the result.
 */
#include "card/print/textreceiptprinter.h"

#include "documents/textprinter.h"

namespace pdv::card {

ReceiptPrintResult TextCardReceiptPrinter::printCardReceipt(const CardReceipt &receipt)
{
    auto printer = documents::TextPrinter::open(m_settings, m_port);
    if (!printer)
        return ReceiptPrintResult::failed(printer.message());
    Status s = (*printer)->lines(receipt.printLines(CardReceipt::blankSeparator(), QStringLiteral(" ")));
    if (s)
        s = (*printer)->blankLines(5);
    if (s)
        s = (*printer)->close();
    return s ? ReceiptPrintResult::ok() : ReceiptPrintResult::failed(s.message());
}

} // namespace pdv::card
