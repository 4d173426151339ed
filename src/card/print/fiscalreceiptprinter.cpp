/*
 * Connects the generic FiscalPrinter to the card code: a receipt printer that sends the whole
 * receipt in one call, the coupon hooks used after a card is undone, a model's coupon
 * identification rules, and a coupon-number reader.
 */
#include "card/print/fiscalreceiptprinter.h"

#include "fiscal/fiscalprinter.h"

namespace pdv::card {

QString FiscalCardReceiptPrinter::textFor(const CardReceipt &receipt) const
{
    // The tear-off layout adds the trailer after the lines and prints an empty client line as one
    // space. The other layout uses blank separators and two spaces.
    const QStringList lines = m_printer.capabilities().tearOffBetweenCopies
        ? receipt.printLines(CardReceipt::tearOffSeparator(), QStringLiteral(" ")) + CardReceipt::tearOffTrailer()
        : receipt.printLines(CardReceipt::blankSeparator(), QStringLiteral("  "));
    return lines.join(QStringLiteral("\r\n"));
}

ReceiptPrintResult FiscalCardReceiptPrinter::printCardReceipt(const CardReceipt &receipt)
{
    const QString text = textFor(receipt);
    const fiscal::FiscalResult r = receipt.kind == ReceiptKind::LinkedVoucher
        ? m_printer.Imprimir_Vinculado(receipt.paymentForm, receipt.valueText, receipt.identification, text)
        : m_printer.Imprimir_Gerencial(text, true);
    if (r.ok())
        return ReceiptPrintResult::ok();
    // A missing sequence gets a fixed message of its own. Other failures pass on the printer's
    // text and whether it was already shown.
    if (r.notAvailable())
        return ReceiptPrintResult::failed(
            QStringLiteral("A impressora fiscal configurada não imprime o comprovante do TEF."));
    return ReceiptPrintResult::failed(r.text, r.shown);
}

CouponHooks couponHooksFor(std::function<fiscal::FiscalPrinter *()> printer)
{
    // The printer is looked up again on every hook call, so a change in the configuration is
    // picked up. A null function, a null printer and a printer without a driver all count as none.
    const auto usable = [printer]() -> fiscal::FiscalPrinter * {
        fiscal::FiscalPrinter *p = printer ? printer() : nullptr;
        return p && p->hasDriver() ? p : nullptr;
    };
    const QString none = QStringLiteral("Nenhuma impressora fiscal está configurada.");
    CouponHooks h;
    h.number = [usable, none]() -> Result<int> {
        fiscal::FiscalPrinter *p = usable();
        if (!p)
            return Error::of(none);
        const fiscal::FiscalResult r = p->Numero_Cupom(14);
        // A model without the call gives 0, the value PendingTransaction uses for an unknown
        // coupon number, instead of an error.
        if (r.notAvailable())
            return 0; // a model that does not tell
        if (!r.ok())
            return Error::of(r.text.isEmpty() ? QStringLiteral("A impressora fiscal não informou o número do cupom.")
                                              : r.text);
        return int(r.value);
    };
    h.cancelLast = [usable, none]() -> Status {
        fiscal::FiscalPrinter *p = usable();
        if (!p)
            return Error::of(none);
        const fiscal::FiscalResult r = p->Cancela_Cupom(fiscal::CancelScope::LastCoupon);
        if (!r.ok())
            return Error::of(r.text.isEmpty() ? QStringLiteral("A impressora fiscal não cancelou o cupom.") : r.text);
        return success();
    };
    return h;
}

CouponIdentification couponIdentificationFor(const QString &fiscalModel)
{
    const fiscal::Capabilities &c = fiscal::capabilitiesOf(fiscalModel);
    return CouponIdentification{c.couponIdentifiesCard, c.couponNumberRequired};
}

CouponReader couponReaderFor(fiscal::FiscalPrinter &printer)
{
    return [&printer]() {
        const fiscal::FiscalResult r = printer.Numero_Cupom(14);
        // A failed read gives an empty text together with the printer's code, so the caller can
        // still tell why.
        if (!r.ok())
            return CouponReading{QString(), r.code};
        return CouponReading{QStringLiteral("%1").arg(r.value, 6, 10, QLatin1Char('0')), r.code};
    };
}

} // namespace pdv::card
