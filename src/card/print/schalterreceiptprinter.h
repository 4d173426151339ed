#pragma once

#include "card/print/receiptlines.h"

#include <memory>

namespace pdv::fiscal {
class FiscalPrinter;
struct FiscalResult;
} // namespace pdv::fiscal

namespace pdv::card {

namespace detail {
class ReceiptDocument;
}

// Card receipts on "schalter", and on every model without a receipt
// routine of its own:
//  - 1 s; a managerial report is opened with the operator's name, or the
//    transaction is ended with the operator's name and a voucher opened with
//    the identification as six digits, "0-1" and the card value in ten-digit
//    cents (dll32phi);
//  - 2 s; always two copies, line by line as free text lines (an empty
//    client line as two spaces), five empty lines between them;
//  - 500 ms; the transaction is ended with the operator's name.
// The other models print the same receipt through their own voucher and
// report operations (Abre_Vinculado / Usa_Vinculado / Fecha_Vinculado,
// Relatorio_Gerencial / Fecha_Relatorio_Gerencial); a model that has none
// cannot print it: the operator is told and the card is undone.
// Every result is checked: a failure asks "Tentar imprimir novamente ?" /
// "Impressora não responde." — No is the operator giving up (the card is
// undone); Yes ends what is open and prints it all again from the first
// copy, as a managerial report when the voucher was already used.
class SchalterCardReceiptPrinter final : public CardReceiptPrinter {
public:
    // The routine for `printer`: dll32phi on a Schalter, the printer's own
    // operations on any other model.
    SchalterCardReceiptPrinter(fiscal::FiscalPrinter &printer, ReceiptServices services);
    ~SchalterCardReceiptPrinter() override;
    ReceiptPrintResult printCardReceipt(const CardReceipt &receipt) override;

private:
    enum class Attempt { Printed, NotOpened, Broke, Unavailable };
    Attempt attempt(ReceiptKind kind, const CardReceipt &receipt);
    // Keeps the reason of a failure; false for any failure.
    bool check(const fiscal::FiscalResult &r);

    std::unique_ptr<detail::ReceiptDocument> m_document;
    ReceiptServices m_services;
    QString m_why;
    bool m_unavailable = false;
};

} // namespace pdv::card
