/*
 * Prints one card receipt on a Sweda printer by repeating attempts until one succeeds or the
 * operator gives up. Each attempt opens the document (`open`), sends every copy line by line with
 * a cut after the first copy, then closes it. `send` is the only way commands reach the driver,
 * and it records the driver's failure text in `m_why`. `m_documentOpen` marks a document that was
 * opened but not yet closed, so the retry path knows it must close that document before starting
 * again.
 */
#include "card/print/swedareceiptprinter.h"

#include "fiscal/swedaprinter.h"
#include "platform/prompter.h"

#include <algorithm>

namespace pdv::card {

namespace {

const QString kOpenError = QStringLiteral("Erro na Abertura de Comprovante");
const QString kLineError = QStringLiteral("Erro na impressão");
const QString kCutError = QStringLiteral("Erro na Impressão");
const QString kCloseError = QStringLiteral("Erro no Fechamento");

// The close command depends on the kind, so it must be the kind the document was opened as.
QString closeCommand(ReceiptKind kind)
{
    return kind == ReceiptKind::LinkedVoucher ? QStringLiteral(".12}") : QStringLiteral(".08}");
}

} // namespace

// A configured port below 1, such as 0 or -1, falls back to port 1.
int SwedaCardReceiptPrinter::port() const
{
    return std::max(1, m_printer.config().portaCom);
}

// A success leaves the earlier reason in `m_why`, so after a failed attempt it holds the text of
// the latest failure.
fiscal::FiscalResult SwedaCardReceiptPrinter::send(const QString &command, const QString &message)
{
    fiscal::FiscalResult r = m_printer.driver().comando(port(), command, message);
    if (!r.ok())
        m_why = r.text;
    return r;
}

ReceiptPrintResult SwedaCardReceiptPrinter::printCardReceipt(const CardReceipt &receipt)
{
    // Reset for each receipt, so a reason or an open document left by an earlier receipt cannot
    // carry over.
    m_why.clear();
    m_documentOpen = false;
    // A local copy: once a voucher breaks while printing, the retries switch to a managerial
    // report without changing the caller's receipt.
    ReceiptKind kind = receipt.kind;
    for (;;) {
        const Attempt a = attempt(kind, receipt);
        if (a == Attempt::Printed)
            return ReceiptPrintResult::ok();
        // The `true` marks that the operator was already asked, so the card flow does not ask
        // again.
        if (!askPrintAgain(m_services.prompter))
            return ReceiptPrintResult::failed(m_why, true);
        // This runs before `kind` can change below, so the document is closed with the command of
        // the kind it was opened as. A failed close only updates `m_why`.
        if (m_documentOpen)
            (void)send(closeCommand(kind), kCloseError);
        m_documentOpen = false;
        // `NotOpened` keeps the kind, so a voucher that never opened is tried as a voucher again.
        // `Broke` means the document was opened, so the next try is a managerial report.
        if (a == Attempt::Broke)
            kind = ReceiptKind::ManagerialReport;
    }
}

bool SwedaCardReceiptPrinter::open(ReceiptKind kind)
{
    if (kind == ReceiptKind::ManagerialReport)
        return send(QStringLiteral(".13S}"), QStringLiteral("Erro na Leitura X")).ok();
    pause(m_services, 1000);
    if (!send(QStringLiteral(".271}"), kOpenError).ok())
        return false;
    // Takes the four characters from offset 13 of the reply to ".271}". A reply shorter than 17
    // characters gives fewer than four characters and fails the check below.
    const QString counter = m_printer.driver().lastReply().mid(13, 4);
    bool digits = counter.size() == 4;
    for (QChar c : counter)
        digits = digits && c.isDigit();
    // A malformed counter is not a driver failure, so `send` recorded nothing; the reason and the
    // message box are set here.
    if (!digits) {
        m_why = kOpenError;
        // Shown as the driver shows a failing reply.
        if (m_services.prompter)
            m_services.prompter->ask(Message{kOpenError, kProductName, Icon::None, Buttons::Ok, Answer::Ok});
        return false;
    }
    // For example, the counter "0042" gives the command ".1900004203}".
    return send(QStringLiteral(".1900") + counter + QStringLiteral("03}"), kOpenError).ok();
}

SwedaCardReceiptPrinter::Attempt SwedaCardReceiptPrinter::attempt(ReceiptKind kind, const CardReceipt &receipt)
{
    if (!open(kind))
        return Attempt::NotOpened;
    // Set before any line is sent, so a failure anywhere below makes the retry path close the
    // document.
    m_documentOpen = true;
    pause(m_services, 1000);
    pause(m_services, 2000);
    // Stays true only if every line, the cut and the close succeed. A refused command lets
    // printing go on, and only `deviceTrouble` ends the attempt early.
    bool whole = true;
    const QStringList copy = copyLines(receipt, QStringLiteral("  "));
    for (int i = 0; i < copiesOf(receipt); ++i) {
        for (const QString &line : copy) {
            const fiscal::FiscalResult r =
                send(QStringLiteral(".080") + commandLine(line) + QLatin1Char('}'), kLineError);
            pause(m_services, 250);
            if (!r.ok()) {
                whole = false;
                // A printer that does not answer would only make every line
                // wait for its time-out.
                if (r.deviceTrouble)
                    return Attempt::Broke;
            }
        }
        // One cut, after the first copy: the customer tears off that one.
        if (i == 0) {
            const fiscal::FiscalResult cut = send(QStringLiteral(".0895}"), kCutError);
            pause(m_services, 2000);
            if (!cut.ok()) {
                whole = false;
                if (cut.deviceTrouble)
                    return Attempt::Broke;
            }
        }
    }
    pause(m_services, 500);
    // `m_documentOpen` is cleared only when the close succeeds, so a refused close makes the retry
    // path close it again.
    const fiscal::FiscalResult closed = send(closeCommand(kind), kCloseError);
    if (closed.ok())
        m_documentOpen = false;
    else
        whole = false;
    // Any refusal gives `Broke`, even when the close succeeded, so the retry prints a managerial
    // report.
    return whole ? Attempt::Printed : Attempt::Broke;
}

} // namespace pdv::card
