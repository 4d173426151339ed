#pragma once

#include "card/print/receiptlines.h"

namespace pdv::fiscal {
class DarumaPrinter;
struct FiscalResult;
} // namespace pdv::fiscal

namespace pdv::card {

// Card receipts on "daruma fs345", line by line with the printer watched:
//  - reset; 1 s; the printer must be on;
//  - a linked voucher is opened on the coupon's "Cartao" payment with the
//    card value ("Tentar imprimir novamente ?" / "Impressora não responde."
//    when the printer is off or refuses: Yes tries the opening again);
//  - 2 s; each copy line by line (an empty client line as two spaces,
//    five lines of one space between copies), the printer asked whether it
//    is on before each line and its status read after it;
//  - 500 ms; the voucher or report is closed; reset.
// A line that fails (printer off, paper jam, bad status) asks the same
// question: No closes what is open and the operator has given up (the card
// is undone); Yes asks again until the printer is on and what was open
// closes cleanly, then the whole receipt prints again from the first copy,
// as a managerial report (the voucher of that payment is spent).
class DarumaCardReceiptPrinter final : public CardReceiptPrinter {
public:
    DarumaCardReceiptPrinter(fiscal::DarumaPrinter &printer, ReceiptServices services)
        : m_printer(printer), m_services(services)
    {
    }
    ReceiptPrintResult printCardReceipt(const CardReceipt &receipt) override;

private:
    enum class Attempt { Printed, NotOpened, Broke };
    Attempt attempt(ReceiptKind kind, const CardReceipt &receipt);
    bool printLine(ReceiptKind kind, const QString &text);
    fiscal::FiscalResult close(ReceiptKind kind);
    // After a broken attempt: true once the printer is on and what was open
    // is closed; false when the operator gives up.
    bool recover(ReceiptKind kind);

    fiscal::DarumaPrinter &m_printer;
    ReceiptServices m_services;
    QString m_why;
};

} // namespace pdv::card
