// The per-model receipt routines inside a whole card payment against the
// card client simulator: what the operator's answers make of the card.
#include "cardtest.h"
#include "receiptbench.h"

#include "card/couponcancel.h"
#include "card/paymentflow.h"
#include "card/print/fiscalreceiptprinter.h"
#include "card/print/receiptprinters.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/darumaprinter.h"
#include "fiscal/swedaprinter.h"
#include "fiscal/swedasimulator.h"

using namespace pdv;
using namespace pdv::card;
using namespace pdv::card::test;
using sim::SimMode;
using sim::TefSimulator;

namespace {

// The exact text of the retry question the receipt routines ask. Tests check which prompter shows
// it.
const QString kRetryQuestion = QStringLiteral("A impressora não está respondendo. Deseja tentar novamente?");

// A sale's card payment of 12,34 whose coupon (COO 1) is already closed.
CardRequest saleOnCoupon1()
{
    // The identification 000001 matches the COO of the coupon ReceiptBench::cardCoupon closes
    // first.
    CardRequest r;
    r.kind = CardFlowKind::Sale;
    r.value = 12.34;
    r.identification = QStringLiteral("000001");
    return r;
}

// The model's own receipt routine with the printer cut off while it prints:
// the receipt fails and every question about it is answered No.
class PowerCut final : public CardReceiptPrinter {
public:
    PowerCut(CardReceiptPrinter &routine, std::function<void(bool on)> power)
        : m_routine(routine), m_power(std::move(power))
    {
    }
    ReceiptPrintResult printCardReceipt(const CardReceipt &receipt) override
    {
        // Power goes off before the routine starts and comes back once it returns. This way the
        // coupon cancellation the flow attempts afterwards still reaches the printer.
        m_power(false);
        const ReceiptPrintResult r = m_routine.printCardReceipt(receipt);
        m_power(true);
        return r;
    }

private:
    CardReceiptPrinter &m_routine;
    std::function<void(bool)> m_power;
};

} // namespace

using CardModelReceipts = CardTest;

// Every model that prints card receipts: the coupon closed with a card whose
// receipt then failed is cancelled on the printer at once, and the day
// keeps nothing of it.
TEST_F(CardModelReceipts, TheCouponOfAnUndoneCardIsCancelledOnEveryModel)
{
    // Each listed model except None is run in turn. The None choice has no receipt routine to
    // test.
    for (const QString &model : fiscal::fiscalModelChoices()) {
        if (fiscal::fiscalModelOf(model).model == fiscal::FiscalModel::None)
            continue;
        SCOPED_TRACE(model.toStdString());
        // Each model starts from a fresh simulator set, fixture state and prompter, so questions
        // and transactions from the previous model do not leak into its checks.
        simulators.clear();
        SetUp();
        prompter.clear();
        TefSimulator &client = this->client({SimMode::Approve});
        ReceiptBench b;
        std::unique_ptr<fiscal::SwedaSimulator> serial;
        std::function<void(bool)> power = [&b](bool on) { b.ecf->setPowered(on); };
        // Sweda is reached over a serial line to SwedaSimulator. A power cut there means a silent
        // simulator, and the coupon is made through withPrinter.
        if (model == QLatin1String("Sweda")) {
            serial = std::make_unique<fiscal::SwedaSimulator>(*b.ecf);
            ASSERT_TRUE(serial->start());
            // Every serial port number resolves to the simulator's pseudo-terminal.
            b.fiscalServices.serialDevice = [&serial](int) { return serial->devicePath(); };
            b.fiscalServices.serialLine = fiscal::SerialLine{9600, 300};
            power = [&serial](bool on) {
                serial->setMode(on ? fiscal::SwedaSimulator::Mode::Normal : fiscal::SwedaSimulator::Mode::Silent);
            };
            serial->withPrinter([](fiscal::EcfEmulator &e) { ReceiptBench::cardCoupon(e, 12.34); });
        } else {
            b.cardCoupon(12.34);
        }
        auto printer = b.printer(model);
        auto routine = fiscalReceiptPrinterFor(*printer, CardFlowKind::Sale, b.services());
        ASSERT_NE(routine, nullptr);
        PowerCut failing(*routine, power);
        // The coupon hooks give the flow the printer it must cancel the closed coupon on once the
        // card is undone.
        ctx().coupon = couponHooksFor([&printer]() { return printer.get(); });
        CardPaymentFlow flow(ctx(), saleOnCoupon1(), &failing);
        // Returning true lets the flow go on from the approved card to printing the receipt.
        flow.setBeforeReceipt([](const CardTransaction &) { return true; });

        const CardOutcome o = run(flow);

        EXPECT_EQ(o.result, CardResult::Undone);
        ASSERT_EQ(client.transactions().size(), 1);
        EXPECT_EQ(client.transactions().first().state, TefSimulator::TxState::Undone);
        EXPECT_EQ(client.transactions().first().confirmations, 0);
        fiscal::EcfEmulator::LastCoupon last;
        QMap<QString, double> day;
        // On Sweda the emulator is reached through withPrinter, so the same reader is used either
        // way.
        const auto read = [&](fiscal::EcfEmulator &e) {
            last = e.lastCoupon();
            day = e.dayByForm();
        };
        if (serial)
            serial->withPrinter(read);
        else
            read(*b.ecf);
        EXPECT_EQ(o.coupon, CouponFate::Cancelled);
        EXPECT_TRUE(last.cancelled);
        // After the cancellation the day's total for the TEF card form is back to zero.
        EXPECT_DOUBLE_EQ(day.value(data::kFormaCartaoTef), 0.0);
        EXPECT_TRUE(prompter.texts().last().contains(QStringLiteral("foi cancelado na impressora")));
        EXPECT_FALSE(terminal->pending.exists());
    }
}

TEST_F(CardModelReceipts, BematechNoToTheRetryQuestionUndoesTheCardAndNeverConfirmsIt)
{
    TefSimulator &client = this->client({SimMode::Approve});
    ReceiptBench b;
    b.cardCoupon(12.34);
    auto printer = b.printer(QStringLiteral("Bematech"));
    auto &bematech = dynamic_cast<fiscal::BematechPrinter &>(*printer);
    // Four copies make a text longer than one block; the printer stops
    // answering once the voucher is open.
    ctx().receiptCopies = 4;
    // The hook fires on the call that opens the linked voucher and makes the next emulator command
    // fail with NoAnswer. The first block of text after opening therefore gets no answer.
    bematech.lib().onCall = [&](const fiscal::VendorCall &c) {
        if (c.function == QLatin1String("Bematech_FI_AbreComprovanteNaoFiscalVinculado"))
            b.ecf->failNext(fiscal::EcfError::NoAnswer);
    };
    b.prompter.answers << Answer::No;
    auto routine = fiscalReceiptPrinterFor(*printer, CardFlowKind::Sale, b.services());
    CardPaymentFlow flow(ctx(), saleOnCoupon1(), routine.get());

    EXPECT_EQ(run(flow).result, CardResult::Undone);

    // The retry question comes only from the printer's prompter, b.prompter, never from the
    // flow's.
    EXPECT_EQ(b.prompter.texts(), QStringList{kRetryQuestion});
    ASSERT_EQ(client.transactions().size(), 1);
    EXPECT_EQ(client.transactions().first().state, TefSimulator::TxState::Undone);
    EXPECT_EQ(client.transactions().first().confirmations, 0);
    // The printer asked already: the card flow only tells of the undo.
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("Cancelada a Transação:")));
    EXPECT_FALSE(prompter.texts().contains(kRetryQuestion));
    // Afterwards no document is left open on the printer and it is out of TEF mode.
    EXPECT_EQ(b.ecf->documentKind(), fiscal::EcfEmulator::DocKind::None);
    EXPECT_FALSE(b.ecf->tefMode());
}

TEST_F(CardModelReceipts, DarumaJamThenYesPrintsTheReceiptAgainAndConfirmsOnce)
{
    TefSimulator &client = this->client({SimMode::Approve});
    ReceiptBench b;
    b.cardCoupon(12.34);
    auto printer = b.printer(QStringLiteral("Daruma FS345"));
    auto &daruma = dynamic_cast<fiscal::DarumaPrinter &>(*printer);
    // Nine client lines a copy, five blank lines: the paper jams after the
    // second line of the second copy.
    int lines = 0;
    // The counter counts only line calls on the voucher, so the paper runs out on the 16th: nine
    // lines of the first copy, five blank lines, then the second line of the second copy.
    daruma.lib().onCall = [&](const fiscal::VendorCall &c) {
        if (c.function == QLatin1String("Daruma_FI_UsaComprovanteNaoFiscalVinculado") && ++lines == 16)
            b.ecf->setPaper(fiscal::EcfEmulator::Paper::Out);
    };
    // onAsk runs before the answer is returned, so the paper is back in by the time Yes reprints.
    b.prompter.onAsk = [&](const Message &) { b.ecf->setPaper(fiscal::EcfEmulator::Paper::Ok); };
    b.prompter.answers << Answer::Yes;
    auto routine = fiscalReceiptPrinterFor(*printer, CardFlowKind::Sale, b.services());
    CardPaymentFlow flow(ctx(), saleOnCoupon1(), routine.get());

    EXPECT_EQ(run(flow).result, CardResult::Confirmed);

    EXPECT_EQ(b.prompter.texts(), QStringList{kPrintAgainQuestion});
    ASSERT_EQ(client.transactions().size(), 1);
    EXPECT_EQ(client.transactions().first().state, TefSimulator::TxState::Confirmed);
    EXPECT_EQ(client.transactions().first().confirmations, 1);
    const QString tape = b.ecf->tape();
    EXPECT_TRUE(tape.contains(QStringLiteral("RELATORIO GERENCIAL")));
    // Two on the voucher (the second cut short), two on the report.
    EXPECT_EQ(tape.count(QStringLiteral("COMPROVANTE DE PAGAMENTO")), 4);
    // The result is three rather than four, because the jammed copy stopped before that line.
    EXPECT_EQ(tape.count(QStringLiteral("RECONHECO E PAGAREI")), 3);
}

TEST_F(CardModelReceipts, SwedaGetsTheClientsControlCharactersAsSpacesOnly)
{
    TefSimulator &client = this->client({SimMode::ControlChars});
    ReceiptBench b;
    fiscal::SwedaSimulator printerSim(*b.ecf);
    ASSERT_TRUE(printerSim.start());
    b.fiscalServices.serialDevice = [&](int) { return printerSim.devicePath(); };
    b.fiscalServices.serialLine = fiscal::SerialLine{9600, 300};
    printerSim.withPrinter([](fiscal::EcfEmulator &e) { ReceiptBench::cardCoupon(e, 5); });
    // clear() drops the coupon's commands, so only the receipt's frames are checked below.
    printerSim.clear();
    auto printer = b.printer(QStringLiteral("Sweda"));
    auto routine = fiscalReceiptPrinterFor(*printer, CardFlowKind::Sale, b.services());
    CardRequest r = saleOnCoupon1();
    r.value = 5;
    CardPaymentFlow flow(ctx(), r, routine.get());

    EXPECT_EQ(run(flow).result, CardResult::Confirmed);

    EXPECT_EQ(client.transactions().first().state, TefSimulator::TxState::Confirmed);
    EXPECT_TRUE(printerSim.framingErrors().isEmpty());
    const QList<QByteArray> frames = printerSim.commands();
    ASSERT_FALSE(frames.isEmpty());
    for (const QByteArray &frame : frames) {
        // Each frame must hold exactly one ESC and end at its only '}'. None may start a
        // managerial report (.13), because no reprint should happen.
        EXPECT_EQ(frame.count('\x1b'), 1) << frame.toStdString();
        EXPECT_EQ(frame.indexOf('}'), frame.size() - 1) << frame.toStdString();
        EXPECT_FALSE(frame.startsWith("\x1b.13")) << frame.toStdString();
    }
    // The last frame, .12, closes the linked voucher.
    EXPECT_EQ(frames.last(), QByteArray("\x1b.12}"));
    EXPECT_TRUE(b.prompter.shown.isEmpty());
}
