#pragma once

#include "card/print/receiptlines.h"

namespace pdv::fiscal {
class SwedaPrinter;
struct FiscalResult;
} // namespace pdv::fiscal

namespace pdv::card {

// Card receipts on "sweda" through the command strings of its driver (each
// command ESC + text; a failing reply shows the command's message):
//  - managerial report: ".13S}" ("Erro na Leitura X");
//  - linked voucher: 1 s; ".271}" gives the coupon counter (characters 14
//    to 17 of the reply); ".1900" + counter + "03}" opens the voucher on the
//    card form ("Erro na Abertura de Comprovante");
//  - 1 s, 2 s; each copy line by line, ".080" + line + "}" ("Erro na
//    impressão", an empty client line as two spaces) and 250 ms after
//    each; after the first copy (only) the cut ".0895}" ("Erro na
//    Impressão") and 2 s;
//  - 500 ms; ".08}" closes the report, ".12}" the voucher ("Erro no
//    Fechamento").
// Receipt lines are data: control characters, ESC and "}" become spaces, so
// a line cannot end its command or start another.
// A refused line shows its message and the printing goes on; a printer
// that stops answering ends the attempt. Either way the receipt was not
// printed whole, and "Tentar imprimir novamente ?" / "Impressora não
// responde." is asked at the end: No is the operator giving up (the card is
// undone); Yes prints it all again from the first copy, as a managerial
// report when the voucher was already used (a voucher that did not open is
// tried again).
class SwedaCardReceiptPrinter final : public CardReceiptPrinter {
public:
    SwedaCardReceiptPrinter(fiscal::SwedaPrinter &printer, ReceiptServices services)
        : m_printer(printer), m_services(services)
    {
    }
    ReceiptPrintResult printCardReceipt(const CardReceipt &receipt) override;

private:
    enum class Attempt { Printed, NotOpened, Broke };
    Attempt attempt(ReceiptKind kind, const CardReceipt &receipt);
    bool open(ReceiptKind kind);
    fiscal::FiscalResult send(const QString &command, const QString &message);
    int port() const;

    fiscal::SwedaPrinter &m_printer;
    ReceiptServices m_services;
    bool m_documentOpen = false;
    QString m_why;
};

} // namespace pdv::card
