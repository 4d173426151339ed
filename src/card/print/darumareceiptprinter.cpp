/*
 * Drives a Daruma printer one line at a time so that each failure can be put to the operator.
 * printCardReceipt loops over attempt. A receipt that never opened is retried unchanged after a
 * Yes. One that broke midway goes through recover, which closes what was open, and is then printed
 * again from the start as a managerial report. m_why holds the text of the latest failure, which a
 * No returns.
 */
#include "card/print/darumareceiptprinter.h"

#include "fiscal/darumaprinter.h"

namespace pdv::card {

namespace {

const QString kNotAnswering = QStringLiteral("Impressora não responde.");

} // namespace

ReceiptPrintResult DarumaCardReceiptPrinter::printCardReceipt(const CardReceipt &receipt)
{
    // Cleared for each receipt so a message left over from an earlier print is never returned.
    m_why.clear();
    (void)m_printer.Reseta_Impressora();
    pause(m_services, 1000);
    ReceiptKind kind = receipt.kind;
    for (;;) {
        switch (attempt(kind, receipt)) {
        case Attempt::Printed:
            (void)m_printer.Reseta_Impressora();
            return ReceiptPrintResult::ok();
        case Attempt::NotOpened:
            if (!askPrintAgain(m_services.prompter))
                return ReceiptPrintResult::failed(m_why, true);
            break;
        case Attempt::Broke:
            if (!recover(kind))
                return ReceiptPrintResult::failed(m_why, true);
            // The switch to a managerial report lasts for the rest of this receipt, so any later
            // break keeps that kind.
            kind = ReceiptKind::ManagerialReport;
            break;
        }
    }
}

DarumaCardReceiptPrinter::Attempt DarumaCardReceiptPrinter::attempt(ReceiptKind kind, const CardReceipt &receipt)
{
    if (!m_printer.impressoraLigada()) {
        m_why = kNotAnswering;
        return Attempt::NotOpened;
    }
    if (kind == ReceiptKind::LinkedVoucher) {
        // The voucher is opened with an empty third argument; on the managerial report path
        // nothing is opened here.
        const fiscal::FiscalResult opened = m_printer.Abre_Vinculado(receipt.paymentForm, receipt.valueText, QString());
        if (!opened.ok()) {
            m_why = opened.text;
            return Attempt::NotOpened;
        }
    }
    pause(m_services, 2000);
    const QStringList copy = copyLines(receipt, QStringLiteral("  "));
    for (int i = 0; i < copiesOf(receipt); ++i) {
        // Five single-space lines separate consecutive copies. A failure on any of them counts as
        // a break, just like a receipt line.
        if (i > 0)
            for (int blank = 0; blank < 5; ++blank)
                if (!printLine(kind, QStringLiteral(" ")))
                    return Attempt::Broke;
        for (const QString &line : copy)
            if (!printLine(kind, line))
                return Attempt::Broke;
    }
    pause(m_services, 500);
    const fiscal::FiscalResult closed = close(kind);
    if (!closed.ok()) {
        m_why = closed.text;
        return Attempt::Broke;
    }
    return Attempt::Printed;
}

bool DarumaCardReceiptPrinter::printLine(ReceiptKind kind, const QString &text)
{
    if (!m_printer.impressoraLigada()) {
        m_why = kNotAnswering;
        return false;
    }
    const fiscal::FiscalResult r =
        kind == ReceiptKind::LinkedVoucher ? m_printer.Usa_Vinculado(text) : m_printer.Relatorio_Gerencial(text);
    if (!r.ok())
        m_why = r.text;
    return r.ok();
}

fiscal::FiscalResult DarumaCardReceiptPrinter::close(ReceiptKind kind)
{
    return kind == ReceiptKind::LinkedVoucher ? m_printer.Fecha_Vinculado() : m_printer.Fecha_Relatorio_Gerencial();
}

bool DarumaCardReceiptPrinter::recover(ReceiptKind kind)
{
    for (;;) {
        if (!askPrintAgain(m_services.prompter)) {
            // Nothing may stay open on the printer for the next coupon.
            (void)close(kind);
            return false;
        }
        // While the printer is off, the question is simply asked again without sending anything to
        // it.
        if (!m_printer.impressoraLigada())
            continue;
        // A refusal here means nothing was open; only device trouble
        // (paper still out, no answer) keeps the question up.
        const fiscal::FiscalResult closed = close(kind);
        if (closed.ok() || !closed.deviceTrouble)
            return true;
        m_why = closed.text;
    }
}

} // namespace pdv::card
