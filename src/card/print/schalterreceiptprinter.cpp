/*
 * Prints card receipts through a three-step document made of open, line and close, chosen once per
 * printer. Dll32phiDocument is used when the printer is a SchalterPrinter and talks to its library
 * as the configured operator; OperationsDocument uses any other model's voucher and report
 * operations. SchalterCardReceiptPrinter retries the way the line-checking routines do: a broken
 * attempt is closed and, after a Yes, printed again from the first copy as a managerial report.
 * check records each failure's text in m_why and latches m_unavailable when the operation does not
 * exist, which ends the print without asking.
 */
#include "card/print/schalterreceiptprinter.h"

#include "fiscal/formats.h"
#include "fiscal/schalterprinter.h"
#include "platform/prompter.h"
#include "ui/fields.h"

namespace pdv::card {

namespace detail {

// The three steps of the routine on one kind of printer.
class ReceiptDocument {
public:
    virtual ~ReceiptDocument() = default;
    virtual fiscal::FiscalResult open(ReceiptKind kind, const CardReceipt &receipt) = 0;
    virtual fiscal::FiscalResult line(ReceiptKind kind, const QString &text) = 0;
    virtual fiscal::FiscalResult close(ReceiptKind kind) = 0;
};

} // namespace detail

namespace {

// dll32phi on a Schalter.
class Dll32phiDocument final : public detail::ReceiptDocument {
public:
    // The operator name is formatted once here, so this object does not see a later change to it.
    explicit Dll32phiDocument(fiscal::SchalterPrinter &printer)
        : m_lib(printer.lib()), m_operator(fiscal::fmt::field(printer.config().operatorName))
    {
    }

    fiscal::FiscalResult open(ReceiptKind kind, const CardReceipt &receipt) override
    {
        if (kind == ReceiptKind::ManagerialReport)
            return result(m_lib.ecfRelatorioGerencial(m_operator));
        // The coupon's transaction is over by now: "nothing to end" is fine.
        const int ended = m_lib.ecfFimTrans(m_operator);
        // Any other code stops the open. For example, kPaperOut becomes a device-trouble result
        // through result().
        if (ended != fiscal::Dll32phi::kOk && ended != fiscal::Dll32phi::kRefused)
            return result(ended);
        const double value = ui::Valor_Numerico(receipt.valueText);
        // The voucher gets the identification padded to six digits, a constant second argument,
        // and the value as eight digits with two decimals.
        return result(m_lib.ecfAbreVinculado(sixDigits(receipt.identification), QStringLiteral("0-1"),
                                             fiscal::fmt::digits(value, 8, 2)));
    }
    fiscal::FiscalResult line(ReceiptKind, const QString &text) override { return result(m_lib.ecfImpLinha(text)); }
    fiscal::FiscalResult close(ReceiptKind) override { return result(m_lib.ecfFimTrans(m_operator)); }

private:
    // The identification "000000"-formatted: a number at least six digits
    // wide; anything else as it is.
    static QString sixDigits(const QString &identification)
    {
        bool ok = false;
        const qulonglong n = identification.trimmed().toULongLong(&ok);
        // Example: " 42 " becomes 000042, while text that is not a whole number, such as "A42", is
        // passed on trimmed.
        return ok ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : identification.trimmed();
    }

    static fiscal::FiscalResult result(int code)
    {
        // kNoAnswer and kPaperOut become trouble results; every other non-OK code is a plain
        // failure that quotes the number.
        switch (code) {
        case fiscal::Dll32phi::kOk:
            return fiscal::FiscalResult::done(0, code);
        case fiscal::Dll32phi::kNoAnswer:
            return fiscal::FiscalResult::trouble(QStringLiteral("A impressora fiscal não responde."), code);
        case fiscal::Dll32phi::kPaperOut:
            return fiscal::FiscalResult::trouble(QStringLiteral("Fim de papel na impressora fiscal."), code);
        default:
            return fiscal::FiscalResult::failure(
                QStringLiteral("Comando recusado pela impressora fiscal. Retorno = ") + QString::number(code), code);
        }
    }

    fiscal::Dll32phi &m_lib;
    QString m_operator;
};

// Any other model: its own voucher and report operations.
class OperationsDocument final : public detail::ReceiptDocument {
public:
    explicit OperationsDocument(fiscal::FiscalPrinter &printer) : m_printer(printer) {}

    fiscal::FiscalResult open(ReceiptKind kind, const CardReceipt &receipt) override
    {
        // The report opens with its first line.
        if (kind == ReceiptKind::ManagerialReport)
            return fiscal::FiscalResult::done();
        return m_printer.Abre_Vinculado(receipt.paymentForm, receipt.valueText, QString());
    }
    fiscal::FiscalResult line(ReceiptKind kind, const QString &text) override
    {
        return kind == ReceiptKind::LinkedVoucher ? m_printer.Usa_Vinculado(text) : m_printer.Relatorio_Gerencial(text);
    }
    fiscal::FiscalResult close(ReceiptKind kind) override
    {
        return kind == ReceiptKind::LinkedVoucher ? m_printer.Fecha_Vinculado() : m_printer.Fecha_Relatorio_Gerencial();
    }

private:
    fiscal::FiscalPrinter &m_printer;
};

// The choice is made once, at construction, from the printer's dynamic type.
std::unique_ptr<detail::ReceiptDocument> documentFor(fiscal::FiscalPrinter &printer)
{
    if (auto *schalter = dynamic_cast<fiscal::SchalterPrinter *>(&printer))
        return std::make_unique<Dll32phiDocument>(*schalter);
    return std::make_unique<OperationsDocument>(printer);
}

// This routine always prints two copies; receipt.copies and copiesOf are not consulted.
constexpr int kCopies = 2;

} // namespace

SchalterCardReceiptPrinter::SchalterCardReceiptPrinter(fiscal::FiscalPrinter &printer, ReceiptServices services)
    : m_document(documentFor(printer)), m_services(services)
{
}

SchalterCardReceiptPrinter::~SchalterCardReceiptPrinter() = default;

bool SchalterCardReceiptPrinter::check(const fiscal::FiscalResult &r)
{
    if (r.ok())
        return true;
    // Once set, m_unavailable stays true for the rest of the receipt, even when later steps fail
    // in other ways.
    m_unavailable = m_unavailable || r.notAvailable();
    m_why = r.notAvailable() ? kNoReceiptOnThisPrinter : r.text;
    return false;
}

ReceiptPrintResult SchalterCardReceiptPrinter::printCardReceipt(const CardReceipt &receipt)
{
    m_why.clear();
    // Both fields are reset here for each receipt, because check only ever sets m_unavailable.
    m_unavailable = false;
    pause(m_services, 1000);
    ReceiptKind kind = receipt.kind;
    for (;;) {
        const Attempt a = attempt(kind, receipt);
        if (a == Attempt::Printed)
            return ReceiptPrintResult::ok();
        if (a == Attempt::Unavailable) {
            // Asking to retry would change nothing.
            if (m_services.prompter)
                m_services.prompter->warn(kNoReceiptOnThisPrinter);
            return ReceiptPrintResult::failed(kNoReceiptOnThisPrinter, true);
        }
        // A NotOpened attempt has nothing open, so only a Broke attempt is closed, whether the
        // operator gives up or retries.
        if (!askPrintAgain(m_services.prompter)) {
            if (a == Attempt::Broke)
                (void)m_document->close(kind);
            return ReceiptPrintResult::failed(m_why, true);
        }
        if (a == Attempt::Broke) {
            (void)m_document->close(kind);
            // After a break, the retry prints as a managerial report from the first copy.
            kind = ReceiptKind::ManagerialReport;
        }
    }
}

SchalterCardReceiptPrinter::Attempt SchalterCardReceiptPrinter::attempt(ReceiptKind kind, const CardReceipt &receipt)
{
    // Any failure that marked the operation as missing becomes Unavailable, whichever step it
    // happened at.
    const auto failed = [this](Attempt a) { return m_unavailable ? Attempt::Unavailable : a; };
    if (!check(m_document->open(kind, receipt)))
        return failed(Attempt::NotOpened);
    pause(m_services, 2000);
    const QStringList copy = copyLines(receipt, QStringLiteral("  "));
    for (int i = 0; i < kCopies; ++i) {
        if (i > 0)
            for (int blank = 0; blank < 5; ++blank)
                if (!check(m_document->line(kind, QString())))
                    return failed(Attempt::Broke);
        for (const QString &line : copy)
            if (!check(m_document->line(kind, line)))
                return failed(Attempt::Broke);
    }
    pause(m_services, 500);
    if (!check(m_document->close(kind)))
        return failed(Attempt::Broke);
    return Attempt::Printed;
}

} // namespace pdv::card
