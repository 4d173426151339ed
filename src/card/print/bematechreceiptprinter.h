#pragma once

#include "card/print/receiptlines.h"

namespace pdv::fiscal {
class BematechPrinter;
}

namespace pdv::card {

// Card receipts on the Bematech models ("bematech", "bematech térmica").
// The printer is reset and put in the driver's TEF mode; a managerial
// report first cancels a fiscal coupon the printer still holds open (flags
// 33: a coupon no sale owns any more, since the card windows that print
// reports are refused while a sale is in progress). The copies go in one
// text, separated by the tear-off line (three lines of one space before it,
// two after) with one line of one space after the last copy, an empty
// client line printed as one space: as a voucher linked to the coupon's
// card payment (Imprimir_Vinculado, the identification as coupon number) or
// as a managerial report in TEF mode (Imprimir_Gerencial). Those sequences
// print in blocks and ask "A impressora não está respondendo. Deseja tentar
// novamente?" when a block fails; a No there is the operator giving up. A
// failure they did not put to the operator (the last block, the closing)
// goes back to the card flow, which asks the same question. At the end the
// printer is reset and TEF mode left.
class BematechCardReceiptPrinter final : public CardReceiptPrinter {
public:
    BematechCardReceiptPrinter(fiscal::BematechPrinter &printer, ReceiptServices services)
        : m_printer(printer), m_services(services)
    {
    }
    ReceiptPrintResult printCardReceipt(const CardReceipt &receipt) override;

    // The text handed to the printer: the copies, lines ended by CR LF.
    static QString textFor(const CardReceipt &receipt);

private:
    fiscal::BematechPrinter &m_printer;
    ReceiptServices m_services;
};

} // namespace pdv::card
