#pragma once

#include "card/cardcontext.h"
#include "card/receipt.h"
#include "card/requests.h"

#include <functional>

namespace pdv::fiscal {
class FiscalPrinter;
}

namespace pdv::card {

// Card receipts on the fiscal printer through its generic sequences only: a
// voucher linked to the card payment of the coupon just closed
// (Imprimir_Vinculado) or a managerial report in card mode
// (Imprimir_Gerencial). The printer's own sequences ask the operator to
// retry; a failure they already put to the operator is not asked again. The
// copies are separated by the tear-off line on the models that want it
// (Capabilities::tearOffBetweenCopies), else by five blank lines. The card windows print with the routine of their
// printer's model instead (receiptprinters.h).
class FiscalCardReceiptPrinter final : public CardReceiptPrinter {
public:
    explicit FiscalCardReceiptPrinter(fiscal::FiscalPrinter &printer) : m_printer(printer) {}
    ReceiptPrintResult printCardReceipt(const CardReceipt &receipt) override;

    // The text handed to the printer, lines ended by CR LF.
    QString textFor(const CardReceipt &receipt) const;

private:
    fiscal::FiscalPrinter &m_printer;
};

// The coupon number of the fiscal printer (Numero_Cupom) as the card
// identifications need it: six digits, or "" and the printer's code.
CouponReader couponReaderFor(fiscal::FiscalPrinter &printer);

// The coupon of a sale whose card was undone, on the fiscal printer
// `printer` gives at the moment (the configuration may change it): its
// document number (Numero_Cupom) and the cancellation of its last coupon
// (Cancela_Cupom of the last coupon). No printer, or one without a driver:
// both fail, saying so.
CouponHooks couponHooksFor(std::function<fiscal::FiscalPrinter *()> printer);

// How the model the setting names identifies a card transaction.
CouponIdentification couponIdentificationFor(const QString &fiscalModel);

} // namespace pdv::card
