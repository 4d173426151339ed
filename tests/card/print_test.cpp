// The card receipt printers over the fiscal printer operations and the
// text printer, driven by a whole card payment.
#include "cardtest.h"

#include "card/paymentflow.h"
#include "card/print/fiscalreceiptprinter.h"
#include "card/print/textreceiptprinter.h"
#include "data/terminalsettings.h"
#include "fiscal/fiscalprinter.h"
#include "platform/settingsstore.h"

using namespace pdv;
using namespace pdv::card;
using namespace pdv::card::test;
using sim::SimMode;
using sim::TefSimulator;

namespace {

// A fiscal printer that records the card receipt calls and answers as told.
class RecordingFiscal final : public fiscal::FiscalPrinter {
public:
    // The model name goes through fiscalModelOf, so the base class formats the receipt text as
    // that model would. The empty services and config leave no emulator or prompter behind the
    // recorder.
    explicit RecordingFiscal(const QString &model)
        : FiscalPrinter(fiscal::fiscalModelOf(model), fiscal::FiscalServices{}, fiscal::FiscalConfig{})
    {
    }
    // Records the form, value and COO in calls and keeps the text apart in texts, so a test can
    // compare the call exactly and check the text on its own.
    fiscal::FiscalResult Imprimir_Vinculado(const QString &form, const QString &value, const QString &coo,
                                            const QString &text) override
    {
        calls << QStringList{QStringLiteral("vinculado"), form, value, coo};
        texts << text;
        return next();
    }
    fiscal::FiscalResult Imprimir_Gerencial(const QString &text, bool tef) override
    {
        // The second entry is "tef" only when the tef flag is set; otherwise it is an empty
        // string.
        calls << QStringList{QStringLiteral("gerencial"), tef ? QStringLiteral("tef") : QString()};
        texts << text;
        return next();
    }
    // Queued results are handed out in order, one per call. Once the queue is empty every call
    // returns done(), so a test queues only the failures it wants.
    fiscal::FiscalResult next() { return results.isEmpty() ? fiscal::FiscalResult::done() : results.takeFirst(); }

    QList<QStringList> calls;
    QStringList texts;
    QList<fiscal::FiscalResult> results;
};

// The identification 000124 is what the voucher call receives as its COO. The empty middle line
// shows how each model pads blank lines.
CardReceipt receipt(ReceiptKind kind)
{
    CardReceipt r;
    r.kind = kind;
    r.lines = QStringList{QStringLiteral("VIA CLIENTE"), QString(), QStringLiteral("VALOR 12,34")};
    r.copies = 2;
    r.identification = QStringLiteral("000124");
    r.valueText = QStringLiteral("12,34");
    return r;
}

} // namespace

// On Bematech the lines are joined by CRLF and a blank line becomes one space. Three blank lines,
// a DESTAQUE AQUI cut line and two blank lines separate the copies, and the text ends with a lone
// space. On Daruma the same receipt goes out as a TEF managerial report. There a blank line
// becomes two spaces, five blank lines separate the copies, and nothing follows the last line.
TEST(CardFiscalReceipts, LinkedVoucherOrReportPerModel)
{
    RecordingFiscal bematech(QStringLiteral("Bematech"));
    FiscalCardReceiptPrinter onBematech(bematech);
    EXPECT_TRUE(onBematech.printCardReceipt(receipt(ReceiptKind::LinkedVoucher)).printed);
    // ASSERT rather than EXPECT, because calls.first() below needs at least one call.
    ASSERT_EQ(bematech.calls.size(), 1);
    EXPECT_EQ(bematech.calls.first(),
              (QStringList{QStringLiteral("vinculado"), QStringLiteral("Cartao"), QStringLiteral("12,34"),
                           QStringLiteral("000124")}));
    EXPECT_EQ(bematech.texts.first(),
              QStringLiteral("VIA CLIENTE\r\n \r\nVALOR 12,34\r\n \r\n \r\n \r\n"
                             "----------- DESTAQUE AQUI -----------\r\n \r\n \r\n"
                             "VIA CLIENTE\r\n \r\nVALOR 12,34\r\n "));

    RecordingFiscal daruma(QStringLiteral("Daruma FS345"));
    FiscalCardReceiptPrinter onDaruma(daruma);
    EXPECT_TRUE(onDaruma.printCardReceipt(receipt(ReceiptKind::ManagerialReport)).printed);
    EXPECT_EQ(daruma.calls.first(), (QStringList{QStringLiteral("gerencial"), QStringLiteral("tef")}));
    EXPECT_EQ(daruma.texts.first(),
              QStringLiteral("VIA CLIENTE\r\n  \r\nVALOR 12,34\r\n \r\n \r\n \r\n \r\n \r\n"
                             "VIA CLIENTE\r\n  \r\nVALOR 12,34"));
}

TEST(CardFiscalReceipts, FailuresSayWhetherTheOperatorWasAsked)
{
    RecordingFiscal printer(QStringLiteral("Bematech"));
    FiscalCardReceiptPrinter p(printer);
    // The shown flag marks that the printer has already put the problem to the operator. The
    // receipt printer reports such a failure as operatorGaveUp instead of a plain failure.
    fiscal::FiscalResult shown = fiscal::FiscalResult::trouble(QStringLiteral("sem papel"));
    shown.shown = true;
    printer.results << shown << fiscal::FiscalResult::failure(QStringLiteral("recusado"))
                    << fiscal::FiscalResult::unavailable();
    const ReceiptPrintResult a = p.printCardReceipt(receipt(ReceiptKind::LinkedVoucher));
    EXPECT_FALSE(a.printed);
    EXPECT_TRUE(a.operatorGaveUp);
    // The second queued result is a plain failure. Its text comes back as reason, and
    // operatorGaveUp stays false because nobody was asked.
    const ReceiptPrintResult b = p.printCardReceipt(receipt(ReceiptKind::LinkedVoucher));
    EXPECT_FALSE(b.printed);
    EXPECT_FALSE(b.operatorGaveUp);
    EXPECT_EQ(b.reason, QStringLiteral("recusado"));
    // The third queued result, unavailable, also ends unprinted.
    EXPECT_FALSE(p.printCardReceipt(receipt(ReceiptKind::LinkedVoucher)).printed);
}

using CardPrintedPayments = CardTest;

TEST_F(CardPrintedPayments, AFiscalPrinterThatGivesUpUndoesTheCard)
{
    // The simulator approves the card, so only the receipt failure decides the outcome.
    TefSimulator &client = this->client({SimMode::Approve});
    RecordingFiscal fiscal(QStringLiteral("Bematech"));
    fiscal::FiscalResult gaveUp = fiscal::FiscalResult::trouble(QStringLiteral("sem papel"));
    gaveUp.shown = true;
    fiscal.results << gaveUp;
    FiscalCardReceiptPrinter printer(fiscal);
    CardRequest r;
    r.value = 12.34;
    CardPaymentFlow flow(ctx(), r, &printer);
    // A receipt the operator gave up on makes the flow undo the approved card instead of
    // confirming it.
    EXPECT_EQ(run(flow).result, CardResult::Undone);
    ASSERT_EQ(client.transactions().size(), 1);
    EXPECT_EQ(client.transactions().first().state, TefSimulator::TxState::Undone);
    // The printer asked already; the card flow only announces the undo.
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("Cancelada a Transação:")));
}

// In ControlChars mode the card client puts control characters into its receipt lines. The text
// printer must strip them before anything reaches the device.
TEST_F(CardPrintedPayments, TheTextPrinterGetsCleanLines)
{
    TefSimulator &client = this->client({SimMode::ControlChars});
    SettingsStore store(path(QStringLiteral("pdv.ini")));
    data::TerminalSettings settings(store, path(QStringLiteral("base")));
    const QString device = path(QStringLiteral("printer.txt"));
    // The LPT2 device setting points the port at a plain file, so the test can read back every
    // byte that was printed.
    settings.setValue(QStringLiteral("Dispositivo_LPT2"), device);
    TextCardReceiptPrinter printer(settings, QStringLiteral("LPT2:"));
    CardRequest r;
    r.value = 5;
    CardPaymentFlow flow(ctx(), r, &printer);
    EXPECT_EQ(run(flow).result, CardResult::Confirmed);
    EXPECT_EQ(client.transactions().first().state, TefSimulator::TxState::Confirmed);

    const QByteArray printed = readFile(device);
    ASSERT_FALSE(printed.isEmpty());
    for (char c : printed)
        EXPECT_TRUE(c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 32) << int(c);
    // The heading must occur exactly twice, once per printed copy.
    EXPECT_EQ(printed.count("COMPROVANTE DE PAGAMENTO"), 2);
}

TEST_F(CardPrintedPayments, ATextPrinterThatCannotOpenIsPutToTheOperator)
{
    TefSimulator &client = this->client({SimMode::Approve});
    SettingsStore store(path(QStringLiteral("pdv.ini")));
    data::TerminalSettings settings(store, path(QStringLiteral("base")));
    // /dev/null is not a directory, so this path can never be opened as a file.
    settings.setValue(QStringLiteral("Dispositivo_LPT2"), QStringLiteral("/dev/null/impossible"));
    TextCardReceiptPrinter printer(settings, QStringLiteral("LPT2:"));
    // The single No answers the retry question, which turns the failed print into an undone card.
    prompter.answers << Answer::No;
    CardRequest r;
    r.value = 5;
    CardPaymentFlow flow(ctx(), r, &printer);
    EXPECT_EQ(run(flow).result, CardResult::Undone);
    EXPECT_EQ(prompter.texts().first(), QStringLiteral("A impressora não está respondendo. Deseja tentar novamente?"));
    EXPECT_EQ(client.transactions().first().state, TefSimulator::TxState::Undone);
}

// Matching the model name ignores case ("bematech térmica", "daruma fs345"). fromUtf8 keeps the
// accented name intact.
TEST(CardFiscalReceipts, TheModelSettingTellsHowACardIsIdentified)
{
    const struct {
        const char *model;
        bool byCoupon, numberRequired;
    } cases[] = {{"Bematech", true, true}, {"bematech térmica", true, true}, {"daruma fs345", true, false},
                 {"Sweda", false, false},  {"Schalter", false, false},       {"<< Nenhuma >>", false, false}};
    for (const auto &c : cases) {
        const CouponIdentification id = couponIdentificationFor(QString::fromUtf8(c.model));
        // Streaming the model names the failing row of the table.
        EXPECT_EQ(id.byCoupon, c.byCoupon) << c.model;
        EXPECT_EQ(id.numberRequired, c.numberRequired) << c.model;
    }
}
