/*
 * Prints card receipts on Bematech printers with whole-document calls. textFor builds all the
 * copies as one CR LF text. printCardReceipt wraps the print in a printer reset and TEF mode, and
 * picks a linked voucher or a managerial report from the receipt kind.
 */
#include "card/print/bematechreceiptprinter.h"

#include "fiscal/bematechprinter.h"

namespace pdv::card {

namespace {

constexpr int kCouponOpen = 33;

} // namespace

QString BematechCardReceiptPrinter::textFor(const CardReceipt &receipt)
{
    const QStringList copy = copyLines(receipt, QStringLiteral(" "));
    QStringList all;
    // With two copies the text is copy, separator, copy and then the trailer; the separator goes
    // only between copies.
    for (int i = 0; i < copiesOf(receipt); ++i) {
        if (i > 0)
            all << CardReceipt::tearOffSeparator();
        all << copy;
    }
    all << CardReceipt::tearOffTrailer();
    return all.join(QStringLiteral("\r\n"));
}

ReceiptPrintResult BematechCardReceiptPrinter::printCardReceipt(const CardReceipt &receipt)
{
    (void)m_printer.Reseta_Impressora();
    (void)m_printer.IniciaModoTEF();
    const bool voucher = receipt.kind == ReceiptKind::LinkedVoucher;
    if (!voucher) {
        // A report cannot be printed while a fiscal coupon is open.
        const fiscal::FiscalResult flags = m_printer.Flags_Fiscais();
        // The coupon is cancelled only when the flags read succeeds and equals kCouponOpen; a
        // failed read goes straight on to printing.
        if (flags.ok() && flags.value == kCouponOpen)
            (void)m_printer.Cancela_Cupom(fiscal::CancelScope::DuringSale);
    }
    const QString text = textFor(receipt);
    const fiscal::FiscalResult r = voucher
        ? m_printer.Imprimir_Vinculado(receipt.paymentForm, receipt.valueText, receipt.identification, text)
        : m_printer.Imprimir_Gerencial(text, true);
    // Both outcomes leave TEF mode, but only success pauses and resets the printer.
    if (!r.ok()) {
        // The undo that follows resets the printer itself.
        (void)m_printer.FinalizaModoTEF();
        if (r.notAvailable())
            return ReceiptPrintResult::failed(kNoReceiptOnThisPrinter);
        return ReceiptPrintResult::failed(r.text, r.shown);
    }
    pause(m_services, 500);
    (void)m_printer.Reseta_Impressora();
    (void)m_printer.FinalizaModoTEF();
    return ReceiptPrintResult::ok();
}

} // namespace pdv::card
