// Card payments against the simulated client: each answer and each fault
// ends with the transaction confirmed or undone exactly once, and a card is
// paid only when confirmed.
#include "cardtest.h"

#include "card/cardrecovery.h"
#include "card/couponcancel.h"
#include "card/paymentflow.h"
#include "card/requestflow.h"
#include "card/settleflows.h"

#include "scriptedprompter.h"

#include <QFileInfo>

using namespace pdv;
using namespace pdv::card;
using namespace pdv::card::test;
using sim::SimMode;
using sim::TefSimulator;

namespace {

CardRequest sale(double value, const QString &id = QStringLiteral("0000004321"))
{
    CardRequest r;
    r.kind = CardFlowKind::Sale;
    r.installation = Installation::Dial;
    r.value = value;
    r.identification = id;
    return r;
}

// Exactly one of confirmation and undo reached the client, once.
::testing::AssertionResult settledOnce(const TefSimulator::Transaction &t, TefSimulator::TxState state)
{
    const bool confirmed = t.state == TefSimulator::TxState::Confirmed && t.confirmations == 1 && t.undos == 0;
    const bool undone = t.state == TefSimulator::TxState::Undone && t.undos == 1 && t.confirmations == 0;
    if ((state == TefSimulator::TxState::Confirmed && confirmed) || (state == TefSimulator::TxState::Undone && undone))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "NSU " << t.nsu.toStdString() << ": state " << int(t.state) << ", "
                                         << t.confirmations << " confirmations, " << t.undos << " undos";
}

bool hasControl(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    return false;
}

// Puts the first line of every question and message into a trace, then
// answers as the scripted prompter does.
class TracingPrompter final : public Prompter {
public:
    TracingPrompter(Prompter &inner, QStringList &trace) : m_inner(inner), m_trace(trace) {}
    Answer ask(const Message &message) override
    {
        m_trace << QStringLiteral("pergunta: ") + message.text.section(QLatin1Char('\n'), 0, 0);
        return m_inner.ask(message);
    }
    std::optional<QString> askText(const QString &prompt, const QString &title, const QString &initial) override
    {
        return m_inner.askText(prompt, title, initial);
    }

private:
    Prompter &m_inner;
    QStringList &m_trace;
};

} // namespace

class CardFlows : public CardTest {
protected:
    CardOutcome pay(CardRequest request, std::function<bool(const CardTransaction &)> beforeReceipt = {})
    {
        m_flow = std::make_unique<CardPaymentFlow>(ctx(), request, &printer);
        if (beforeReceipt)
            m_flow->setBeforeReceipt(beforeReceipt);
        return run(*m_flow);
    }
    CardOutcome recover(bool atStartup = true)
    {
        CardRecovery recovery(ctx(), nullptr, atStartup);
        return run(recovery);
    }
    std::optional<PendingTransaction> pending() { return terminal->pending.load().valueOr(std::nullopt); }
    // A new machine for the next case of a table.
    void fresh()
    {
        m_flow.reset();
        SetUp();
        prompter.clear();
        printer = RecordingPrinter();
    }

    RecordingPrinter printer;
    std::unique_ptr<CardPaymentFlow> m_flow;
};

TEST_F(CardFlows, AnApprovedSaleSendsTheExactRequestsPrintsAndConfirms)
{
    TefSimulator &client = this->client({SimMode::Approve});
    const CardOutcome o = pay(sale(12.34));

    ASSERT_EQ(o.result, CardResult::Confirmed) << o.message.toStdString();
    EXPECT_TRUE(o.paid());
    EXPECT_EQ(client.requests(),
              (QList<QByteArray>{
                  "000-000 = ATV\r\n001-000 = 0000004321\r\n999-999 = 0\r\n",
                  "000-000 = CRT\r\n001-000 = 4321\r\n003-000 = 1234\r\n777-777 = TESTE TECBAN\r\n999-999 = 0\r\n",
                  "000-000 = CNF\r\n001-000 = 0000004321\r\n002-000 = 12345\r\n010-000 = REDE SIMULADA\r\n"
                  "012-000 = 000001\r\n027-000 = FIN000001\r\n999-999 = 0\r\n"}));
    ASSERT_EQ(client.transactions().size(), 1);
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Confirmed));

    // Two copies of the client's lines, as a voucher linked to the card payment.
    ASSERT_EQ(printer.receipts.size(), 1);
    const CardReceipt &r = printer.receipts.first();
    EXPECT_EQ(r.kind, ReceiptKind::LinkedVoucher);
    EXPECT_EQ(r.copies, 2);
    EXPECT_EQ(r.valueText, QStringLiteral("12,34"));
    EXPECT_EQ(r.paymentForm, QStringLiteral("Cartao"));
    EXPECT_EQ(r.lines.first(), QStringLiteral("      COMPROVANTE DE PAGAMENTO"));
    EXPECT_EQ(printer.printed.first().count(CardReceipt::kTearOff), 1);

    // One log line: approved, the value in reais, the operator in capitals.
    EXPECT_EQ(logLines(),
              QStringList{QStringLiteral("15/03/2024;10:20:30;REDE SIMULADA;000001;12,34;ANA;1;TRANSACAO APROVADA")});
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Confirmed, sale still to be recorded: the recovery file says so until settled.
    ASSERT_TRUE(pending());
    EXPECT_EQ(pending()->phase, PendingPhase::Confirmed);
    ASSERT_TRUE(m_flow->settle().ok());
    EXPECT_FALSE(terminal->pending.exists());
    // Every file of the exchange was cleaned up.
    EXPECT_EQ(QDir(folders.dial + QStringLiteral("resp")).entryList(QDir::Files),
              QStringList{QStringLiteral("ativo.001")});
    EXPECT_TRUE(QDir(folders.dial + QStringLiteral("Req")).entryList(QDir::Files).isEmpty());
}

// Also a refusal that carries the client's refusal slip: its lines are
// neither printed nor answered with a confirmation or an undo.
TEST_F(CardFlows, ARefusedCardLeavesThePaymentOpen)
{
    for (SimMode mode : {SimMode::Refuse, SimMode::RefuseWithLines}) {
        SCOPED_TRACE(sim::modeName(mode).toStdString());
        fresh();
        TefSimulator &client = this->client({mode});
        const CardOutcome o = pay(sale(12.34));

        EXPECT_EQ(o.result, CardResult::Refused);
        EXPECT_FALSE(o.paid());
        // The client's own message, unchanged.
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown.first().text, QStringLiteral("TRANSACAO NEGADA - SALDO INSUFICIENTE"));
        EXPECT_EQ(prompter.shown.first().title, QStringLiteral("Aviso"));
        EXPECT_EQ(client.requestKinds(), (QStringList{QStringLiteral("ATV"), QStringLiteral("CRT")}));
        EXPECT_TRUE(client.transactions().isEmpty());
        EXPECT_TRUE(client.conflicts().isEmpty());
        // The slip's lines were read, and printed nowhere.
        ASSERT_TRUE(o.transaction);
        EXPECT_EQ(o.transaction->receiptLines.size(), mode == SimMode::RefuseWithLines ? 5 : 0);
        EXPECT_TRUE(printer.receipts.isEmpty());
        EXPECT_EQ(logLines(),
                  QStringList{QStringLiteral(
                      "15/03/2024;10:20:30;REDE SIMULADA;;12,34;ANA;2;TRANSACAO NEGADA - SALDO INSUFICIENTE")});
        EXPECT_FALSE(terminal->pending.exists());
        // The answer was taken away: the next payment cannot meet it.
        EXPECT_EQ(QDir(folders.dial + QStringLiteral("resp")).entryList(QDir::Files),
                  QStringList{QStringLiteral("ativo.001")});
    }
}

TEST_F(CardFlows, AnApprovalWithoutReceiptIsUndone)
{
    TefSimulator &client = this->client({SimMode::ApproveNoLines});
    const CardOutcome o = pay(sale(1234.56));

    EXPECT_EQ(o.result, CardResult::Undone);
    EXPECT_FALSE(o.paid());
    ASSERT_EQ(client.transactions().size(), 1);
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
    EXPECT_TRUE(printer.receipts.isEmpty());
    EXPECT_EQ(
        prompter.texts(),
        (QStringList{QStringLiteral("TRANSACAO APROVADA"),
                     QStringLiteral("Cancelada a Transação:\nRede: REDE SIMULADA\nNSU: 000001\nValor: 1.234,56")}));
    // Approved, then undone: the value in reais both times.
    EXPECT_EQ(logLines(),
              (QStringList{QStringLiteral("15/03/2024;10:20:30;REDE SIMULADA;000001;1.234,56;ANA;1;TRANSACAO APROVADA"),
                           QStringLiteral("15/03/2024;10:20:30;REDE SIMULADA;000001;1.234,56;ANA;0;FIN000001")}));
    EXPECT_FALSE(terminal->pending.exists());
}

TEST_F(CardFlows, AClientThatIsNotRunningLeavesNothingBehind)
{
    client({SimMode::NotRunning});
    ctx().timings.activityLimitMs = 100;
    const CardOutcome o = pay(sale(10));

    EXPECT_EQ(o.result, CardResult::ClientInactive);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Gerenciador Padrão não está ativo !")});
    EXPECT_FALSE(QFileInfo::exists(folders.dial + QStringLiteral("Req/IntPos.001")));
    EXPECT_FALSE(terminal->pending.exists());
    EXPECT_TRUE(logLines().isEmpty());
}

// Faults of the client that still end in a confirmed payment.
TEST_F(CardFlows, ClientFaultsEndConfirmedOnce)
{
    const struct {
        SimMode mode;
        const char *name;
    } cases[] = {{SimMode::NoStatus, "no status"},
                 {SimMode::LateStatus, "late status"},
                 {SimMode::StatusAsTmp, "status as tmp"},
                 {SimMode::Torn, "torn answer"},
                 {SimMode::ForeignId, "foreign identification"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ctx().timings.activityLimitMs = 300; // shorter than the client's lateness
        ctx().timings.settleLimitMs = 300;
        TefSimulator &client = this->client({c.mode}, {}, 700);
        const CardOutcome o = pay(sale(20));
        ASSERT_EQ(o.result, CardResult::Confirmed) << o.message.toStdString();
        ASSERT_EQ(client.transactions().size(), 1);
        EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Confirmed));
        EXPECT_EQ(printer.receipts.size(), 1);
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(logLines().size(), 1);
        EXPECT_TRUE(client.conflicts().isEmpty());
        // No status file is left to pass for the next exchange's (the late
        // ones may still arrive after the flow ended).
        if (c.mode == SimMode::StatusAsTmp) {
            EXPECT_FALSE(QFileInfo::exists(folders.dial + QStringLiteral("resp/IntPos.tmp")));
        }
    }
}

// An answer whose identification is not this request's is deleted and the
// wait goes on for ours: nothing is confirmed or undone for the stranger,
// and the payment ends with this request's answer. The client keeps the
// stranger in place until it is gone, longer than the answer limit.
TEST_F(CardFlows, AnAnswerForAnotherIdentificationIsDeletedAndTheWaitGoesOn)
{
    for (CardFlowKind kind : {CardFlowKind::Sale, CardFlowKind::Receivable}) {
        SCOPED_TRACE(kind == CardFlowKind::Sale ? "sale" : "receivable");
        fresh();
        TefSimulator &client = this->client({SimMode::ForeignId}, {}, 60000);
        CardRequest r = sale(20);
        r.kind = kind;
        const CardOutcome o = pay(r);

        ASSERT_EQ(o.result, CardResult::Confirmed) << o.message.toStdString();
        EXPECT_TRUE(readFile(client.logPath()).contains("resposta-estranha")); // the stranger was there
        EXPECT_EQ(client.requestKinds(),
                  (QStringList{QStringLiteral("ATV"), QStringLiteral("CRT"), QStringLiteral("CNF")}));
        ASSERT_EQ(client.transactions().size(), 1);
        EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Confirmed));
        EXPECT_TRUE(client.conflicts().isEmpty());
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(printer.receipts.size(), 1);
    }
}

// Keyboard and pointer are blocked exactly while the receipt prints: every
// question and message after it, the undo's included, finds them free, and
// whatever the printer did the payment ends with them free.
TEST_F(CardFlows, InputIsBlockedOnlyWhileTheReceiptPrints)
{
    const QString block = QStringLiteral("bloqueia");
    const QString release = QStringLiteral("libera");
    const QString print = QStringLiteral("imprime");
    const QString retry = QStringLiteral("pergunta: A impressora não está respondendo. Deseja tentar novamente?");
    const QString undone = QStringLiteral("pergunta: Cancelada a Transação:");
    const ReceiptPrintResult paperOut = ReceiptPrintResult::failed(QStringLiteral("sem papel"));
    const ReceiptPrintResult printerGaveUp = ReceiptPrintResult::failed(QStringLiteral("sem papel"), true);
    using State = TefSimulator::TxState;
    const struct {
        const char *name;
        QList<ReceiptPrintResult> printing;
        QList<Answer> answers;
        CardResult result;
        State state;
        QStringList trace;
    } cases[] = {
        {"printed", {}, {}, CardResult::Confirmed, State::Confirmed, {block, print, release}},
        {"failed, Yes prints again",
         {paperOut},
         {Answer::Yes},
         CardResult::Confirmed,
         State::Confirmed,
         {block, print, release, retry, block, print, release}},
        {"failed, No undoes the card",
         {paperOut},
         {Answer::No},
         CardResult::Undone,
         State::Undone,
         {block, print, release, retry, release, undone}},
        {"the printer's own question answered No",
         {printerGaveUp},
         {},
         CardResult::Undone,
         State::Undone,
         {block, print, release, release, undone}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        QStringList trace;
        TracingPrompter tracing(prompter, trace);
        ctx().prompter = &tracing;
        ctx().hooks.blockInput = [&](bool on) { trace << (on ? block : release); };
        printer.onPrint = [&]() { trace << print; };
        printer.script = c.printing;
        prompter.answers = c.answers;
        TefSimulator &client = this->client({SimMode::Approve});
        const CardOutcome o = pay(sale(10));

        EXPECT_EQ(o.result, c.result) << o.message.toStdString();
        ASSERT_EQ(client.transactions().size(), 1);
        EXPECT_TRUE(settledOnce(client.transactions().first(), c.state));
        EXPECT_EQ(trace, c.trace);
        m_flow.reset(); // before the trace and its prompter go
    }
}

TEST_F(CardFlows, ControlCharactersFromTheClientReachNoPrinterNorLog)
{
    TefSimulator &client = this->client({SimMode::ControlChars});
    const CardOutcome o = pay(sale(5));

    ASSERT_EQ(o.result, CardResult::Confirmed);
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Confirmed));
    ASSERT_EQ(printer.printed.size(), 1);
    for (const QString &line : printer.printed.first())
        EXPECT_FALSE(hasControl(line)) << line.toStdString();
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_FALSE(hasControl(logLines().first()));
}

TEST_F(CardFlows, AGarbledAnswerIsNeverActedOn)
{
    TefSimulator &client = this->client({SimMode::Garbled});
    ctx().timings.answerLimitMs = 200;
    prompter.answers << Answer::No; // stop waiting
    const CardOutcome o = pay(sale(5));

    EXPECT_EQ(o.result, CardResult::Abandoned);
    EXPECT_FALSE(o.paid());
    EXPECT_TRUE(client.transactions().isEmpty());
    EXPECT_TRUE(printer.receipts.isEmpty());
    EXPECT_FALSE(client.requestKinds().contains(QStringLiteral("CNF")));
    EXPECT_FALSE(QFileInfo::exists(folders.dial + QStringLiteral("resp/IntPos.001")));
    // The request stays on record for the next start, which finds no answer.
    ASSERT_TRUE(pending());
    EXPECT_EQ(pending()->phase, PendingPhase::Requested);
    m_flow.reset();
    restart();
    prompter.clear();
    EXPECT_EQ(recover().result, CardResult::Completed);
    EXPECT_FALSE(terminal->pending.exists());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("não teve resposta")));
}

TEST_F(CardFlows, AClientThatDiesAfterTheApprovalIsConfirmedAtTheNextStart)
{
    TefSimulator &dying = client({SimMode::DieAfterApproval});
    ctx().timings.settleLimitMs = 100;
    prompter.answers << Answer::No; // stop waiting for the confirmation's acknowledgement
    const CardOutcome o = pay(sale(30));

    // The receipt printed and the confirmation was written: the sale is paid.
    EXPECT_EQ(o.result, CardResult::ConfirmPending);
    EXPECT_TRUE(o.paid());
    EXPECT_TRUE(dying.isDead());
    ASSERT_TRUE(pending());
    EXPECT_EQ(pending()->phase, PendingPhase::ConfirmSent);
    ASSERT_TRUE(m_flow->settle().ok()); // the sale was recorded
    EXPECT_TRUE(pending()->recorded);
    m_flow.reset();

    // Next start, the client running again.
    TefSimulator &revived = client({SimMode::Approve});
    restart();
    prompter.clear();
    EXPECT_EQ(recover().result, CardResult::Completed);
    ASSERT_EQ(revived.transactions().size(), 1);
    EXPECT_TRUE(settledOnce(revived.transactions().first(), TefSimulator::TxState::Confirmed));
    EXPECT_FALSE(terminal->pending.exists());
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(CardFlows, WaitingOnForADeadClientConfirmsWhenItReturns)
{
    client({SimMode::DieAfterApproval});
    ctx().timings.settleLimitMs = 100;
    // Keep waiting once; meanwhile the client is started again.
    prompter.answers << Answer::Yes;
    m_flow = std::make_unique<CardPaymentFlow>(ctx(), sale(30), &printer);
    m_flow->start();
    ASSERT_TRUE(spinUntil([this]() { return !prompter.shown.isEmpty(); }));
    TefSimulator &revived = client({SimMode::Approve});
    const CardOutcome o = waitFor(*m_flow);
    EXPECT_EQ(o.result, CardResult::Confirmed);
    ASSERT_EQ(revived.transactions().size(), 1);
    EXPECT_TRUE(settledOnce(revived.transactions().first(), TefSimulator::TxState::Confirmed));
}

TEST_F(CardFlows, KillingTheProgramAfterTheApprovalUndoesItOnceAtTheNextStart)
{
    TefSimulator &client = this->client({SimMode::Approve});
    auto request = std::make_unique<CardRequestFlow>(ctx(), sale(1234.56));
    ASSERT_EQ(run(*request).result, CardResult::Approved);
    // The power goes: the program and its flow are gone.
    request.reset();
    restart();
    prompter.clear();

    EXPECT_EQ(recover().result, CardResult::Completed);
    ASSERT_EQ(client.transactions().size(), 1);
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Cancelada a Transação:\nRede: REDE SIMULADA\nNSU: 000001\nValor: 1.234,56")});
    EXPECT_EQ(logLines().last(), QStringLiteral("15/03/2024;10:20:30;REDE SIMULADA;000001;1.234,56;ANA;0;FIN000001"));
    EXPECT_FALSE(terminal->pending.exists());

    // A second start finds nothing more to do.
    restart();
    EXPECT_EQ(recover().result, CardResult::Nothing);
    EXPECT_EQ(client.transactions().first().undos, 1);
}

TEST_F(CardFlows, KillingTheProgramWhileTheClientWorksUndoesTheLateApproval)
{
    TefSimulator &client = this->client({SimMode::LateStatus}, {}, 200);
    auto request = std::make_unique<CardRequestFlow>(ctx(), sale(7));
    request->start();
    ASSERT_TRUE(spinUntil([&]() { return client.requestKinds().contains(QStringLiteral("CRT")); }));
    request.reset();
    // The client answers after the program died.
    ASSERT_TRUE(spinUntil([&]() { return !client.transactions().isEmpty(); }));
    restart();
    prompter.clear();
    EXPECT_EQ(recover().result, CardResult::Completed);
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
    EXPECT_FALSE(terminal->pending.exists());
}

TEST_F(CardFlows, KillingTheProgramAfterTheConfirmationWasWrittenConfirmsAgainOnly)
{
    TefSimulator &client = this->client({SimMode::Approve});
    // Confirm by hand up to the point where the confirmation is on its way.
    auto request = std::make_unique<CardRequestFlow>(ctx(), sale(9));
    const CardOutcome approved = run(*request);
    ASSERT_EQ(approved.result, CardResult::Approved);
    client.stop(); // the client stops taking requests for a moment
    auto confirm = std::make_unique<CardConfirmation>(
        ctx(), PendingTransaction{*approved.transaction, PendingPhase::Approved, false, true});
    confirm->start();
    ASSERT_TRUE(spinUntil([&]() { return QFileInfo::exists(folders.dial + QStringLiteral("Req/IntPos.001")); }));
    EXPECT_EQ(pending()->phase, PendingPhase::ConfirmSent);
    confirm.reset();
    request.reset();

    QString error;
    ASSERT_TRUE(client.start(&error));
    restart();
    prompter.clear();
    EXPECT_EQ(recover().result, CardResult::Completed);
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Confirmed));
    // The sale was never recorded: the operator is told to check it.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("pode não ter sido gravado")));
    EXPECT_FALSE(terminal->pending.exists());
}

TEST_F(CardFlows, AReceiptThatCannotPrintIsRetriedOrUndone)
{
    {
        SCOPED_TRACE("retried");
        TefSimulator &client = this->client({SimMode::Approve});
        printer.script << ReceiptPrintResult::failed(QStringLiteral("sem papel"));
        prompter.answers << Answer::Yes;
        const CardOutcome o = pay(sale(10));
        EXPECT_EQ(o.result, CardResult::Confirmed);
        EXPECT_EQ(printer.receipts.size(), 2);
        EXPECT_EQ(prompter.texts(),
                  QStringList{QStringLiteral("A impressora não está respondendo. Deseja tentar novamente?")});
        EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Confirmed));
    }
    fresh();
    {
        SCOPED_TRACE("given up here");
        TefSimulator &client = this->client({SimMode::Approve});
        printer.script << ReceiptPrintResult::failed(QStringLiteral("sem papel"));
        prompter.answers << Answer::No;
        const CardOutcome o = pay(sale(10));
        EXPECT_EQ(o.result, CardResult::Undone);
        EXPECT_FALSE(o.paid());
        EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
        EXPECT_EQ(logLines().size(), 2);
        EXPECT_FALSE(terminal->pending.exists());
    }
    fresh();
    {
        SCOPED_TRACE("given up at the printer's own question");
        TefSimulator &client = this->client({SimMode::Approve});
        printer.script << ReceiptPrintResult::failed(QStringLiteral("sem papel"), true);
        const CardOutcome o = pay(sale(10));
        EXPECT_EQ(o.result, CardResult::Undone);
        EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
        EXPECT_EQ(printer.receipts.size(), 1);
        EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("Cancelada a Transação:")));
    }
}

TEST_F(CardFlows, ACouponThatCannotCloseUndoesTheCard)
{
    TefSimulator &client = this->client({SimMode::Approve});
    bool asked = false;
    const CardOutcome o = pay(sale(10), [&](const CardTransaction &t) {
        asked = true;
        EXPECT_EQ(t.nsu, QStringLiteral("000001"));
        return false;
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(o.result, CardResult::Undone);
    EXPECT_TRUE(printer.receipts.isEmpty());
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
}

namespace {

// The fiscal printer as the card flows see it: its document number and the
// cancellation of its last coupon, which refuses as scripted.
struct CouponPrinter {
    int number = 42;
    int cancels = 0; // cancellations done
    int tries = 0;
    QStringList refusals; // the reasons of the next refusals
    CouponHooks hooks()
    {
        CouponHooks h;
        h.number = [this]() -> Result<int> { return number; };
        h.cancelLast = [this]() -> Status {
            ++tries;
            if (!refusals.isEmpty())
                return Error::of(refusals.takeFirst());
            ++cancels;
            ++number; // the cancellation is a document of its own
            return success();
        };
        return h;
    }
};

bool closeTheCoupon(const CardTransaction &)
{
    return true;
}

} // namespace

// The receipt of a card whose coupon is closed does not print and the
// operator gives up: the card is undone and, at once, the coupon cancelled,
// the operator told in words; nothing stays in the recovery file.
TEST_F(CardFlows, AnUndoneCardCancelsTheCouponClosedWithItAtOnce)
{
    TefSimulator &client = this->client({SimMode::Approve});
    CouponPrinter ecf;
    ctx().coupon = ecf.hooks();
    printer.script << ReceiptPrintResult::failed(QStringLiteral("sem papel"), true);

    const CardOutcome o = pay(sale(10), closeTheCoupon);

    EXPECT_EQ(o.result, CardResult::Undone);
    EXPECT_FALSE(o.paid());
    EXPECT_EQ(o.coupon, CouponFate::Cancelled);
    EXPECT_EQ(ecf.cancels, 1);
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
    ASSERT_EQ(prompter.texts().size(), 2);
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("Cancelada a Transação:")));
    EXPECT_EQ(prompter.texts().last(), CardCouponCancel::cancelledText(42, false));
    EXPECT_FALSE(terminal->pending.exists());

    // A card refused before any coupon was closed leaves the coupon alone.
    fresh();
    this->client({SimMode::Approve});
    ctx().coupon = ecf.hooks();
    printer.script << ReceiptPrintResult::failed(QStringLiteral("sem papel"), true);
    EXPECT_EQ(pay(sale(10), [](const CardTransaction &) { return false; }).coupon, CouponFate::None);
    EXPECT_EQ(ecf.tries, 1);
}

// The printer refuses the cancellation: the operator may try again; giving
// up leaves the coupon in the recovery file, and the next start (or the next
// try) cancels it without undoing the card a second time.
TEST_F(CardFlows, ACancellationThePrinterRefusedIsTriedAgainUntilItIsDone)
{
    TefSimulator &client = this->client({SimMode::Approve});
    CouponPrinter ecf;
    ctx().coupon = ecf.hooks();
    ecf.refusals << QStringLiteral("Pouco papel") << QStringLiteral("Fim de papel");
    printer.script << ReceiptPrintResult::failed(QStringLiteral("sem papel"), true);
    // "Cancelada a Transação:", then the two questions.
    prompter.answers << Answer::Ok << Answer::Yes << Answer::No;

    const CardOutcome o = pay(sale(10), closeTheCoupon);

    EXPECT_EQ(o.result, CardResult::Undone);
    EXPECT_EQ(o.coupon, CouponFate::StillValid);
    EXPECT_EQ(ecf.tries, 2);
    EXPECT_EQ(ecf.cancels, 0);
    EXPECT_TRUE(prompter.texts().contains(CardCouponCancel::refusedQuestion(42, QStringLiteral("Fim de papel"))));
    EXPECT_EQ(prompter.texts().last(), CardCouponCancel::stillValidText(42, false));
    ASSERT_TRUE(pending().has_value());
    EXPECT_EQ(pending()->phase, PendingPhase::Undone);
    EXPECT_TRUE(pending()->couponClosed);
    // A new card is not taken while the coupon stands.
    m_flow.reset();
    ecf.refusals << QStringLiteral("Impressora desligada");
    EXPECT_EQ(pay(sale(5), closeTheCoupon).result, CardResult::NotAllowed);
    EXPECT_EQ(client.transactions().size(), 1);

    m_flow.reset();
    restart();
    ctx().coupon = ecf.hooks();
    prompter.clear();
    EXPECT_EQ(recover().result, CardResult::Completed);
    EXPECT_EQ(ecf.cancels, 1);
    EXPECT_EQ(prompter.texts(), QStringList{CardCouponCancel::cancelledText(42, true)});
    EXPECT_FALSE(terminal->pending.exists());
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
}

// Never another coupon in its place: once the printer issued other documents
// the coupon is only reported.
TEST_F(CardFlows, ACouponWithDocumentsAfterItIsReportedNotCancelled)
{
    this->client({SimMode::Approve});
    CouponPrinter ecf;
    ctx().coupon = ecf.hooks();
    ecf.refusals << QStringLiteral("Impressora desligada");
    printer.script << ReceiptPrintResult::failed(QStringLiteral("sem papel"), true);
    EXPECT_EQ(pay(sale(10), closeTheCoupon).coupon, CouponFate::StillValid);
    m_flow.reset();

    ecf.number += 3; // three coupons later
    restart();
    ctx().coupon = ecf.hooks();
    prompter.clear();
    EXPECT_EQ(recover().result, CardResult::Completed);
    EXPECT_EQ(ecf.cancels, 0);
    EXPECT_EQ(prompter.texts(), QStringList{CardCouponCancel::otherDocumentText(42)});
    EXPECT_FALSE(terminal->pending.exists());
}

// The recovery file cannot take the closed coupon (the disk refuses it):
// left so, a stop would leave the next start a card without its coupon.
// The card is undone at once and its coupon cancelled, the operator told.
TEST_F(CardFlows, ACardWhoseClosedCouponCannotBeKeptIsUndoneWithItsCoupon)
{
    TefSimulator &client = this->client({SimMode::Approve});
    CouponPrinter ecf;
    ctx().coupon = ecf.hooks();
    // The store's temporary name taken by a folder: every save fails.
    const QString blocker = QFileInfo(terminal->pending.path()).absolutePath() + QStringLiteral("/tef.zlt.tmp/x");
    const CardOutcome o = pay(sale(10), [&](const CardTransaction &) { return QDir().mkpath(blocker); });

    EXPECT_EQ(o.result, CardResult::Undone);
    EXPECT_FALSE(o.paid());
    EXPECT_EQ(o.coupon, CouponFate::Cancelled);
    EXPECT_EQ(ecf.cancels, 1);
    EXPECT_TRUE(printer.receipts.isEmpty());
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_TRUE(prompter.texts().first().startsWith(CardPaymentFlow::kStateNotSaved))
        << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(prompter.texts().last(), CardCouponCancel::cancelledText(42, false));
}

// The program dies while the receipt of a card whose coupon is closed
// prints: the next start undoes the card once and cancels the coupon.
TEST_F(CardFlows, KillingTheProgramWhileTheReceiptPrintsCancelsTheCouponAtTheNextStart)
{
    TefSimulator &client = this->client({SimMode::Approve});
    CouponPrinter ecf;
    ctx().coupon = ecf.hooks();
    const QString file = terminal->pending.path();
    QByteArray onDisk;
    printer.onPrint = [&]() {
        onDisk = readFile(file);
        client.stop(); // what follows never reaches the client
    };
    printer.script << ReceiptPrintResult::failed(QStringLiteral("sem papel"), true);
    m_flow = std::make_unique<CardPaymentFlow>(ctx(), sale(10), &printer);
    m_flow->setBeforeReceipt(closeTheCoupon);
    m_flow->start();
    ASSERT_TRUE(spinUntil([&]() { return !onDisk.isEmpty(); }));
    // The power goes while the receipt prints: the disk as it was then.
    m_flow.reset();
    writeFile(file, onDisk);
    QFile::remove(folders.dial + QStringLiteral("Req/IntPos.001"));
    QString error;
    ASSERT_TRUE(client.start(&error)) << error.toStdString();
    restart();
    ctx().coupon = ecf.hooks();
    ASSERT_TRUE(pending().has_value());
    EXPECT_EQ(pending()->phase, PendingPhase::Approved);
    EXPECT_TRUE(pending()->couponClosed);
    prompter.clear();

    EXPECT_EQ(recover().result, CardResult::Completed);

    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Undone));
    EXPECT_EQ(ecf.cancels, 1);
    ASSERT_EQ(prompter.texts().size(), 2);
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("Cancelada a Transação:")));
    EXPECT_EQ(prompter.texts().last(), CardCouponCancel::cancelledText(42, true));
    EXPECT_FALSE(terminal->pending.exists());
    restart();
    EXPECT_EQ(recover().result, CardResult::Nothing);
    EXPECT_EQ(ecf.cancels, 1);
}

TEST_F(CardFlows, AdministrativeFunctionsAndReceivablesWaitForTheSaleToEnd)
{
    TefSimulator &client = this->client({SimMode::Approve});
    for (CardFlowKind kind : {CardFlowKind::Admin, CardFlowKind::Receivable}) {
        prompter.clear();
        CardRequest r;
        r.kind = kind;
        r.value = 10;
        CardPaymentFlow flow(ctx(), r, &printer);
        flow.setSaleInProgress(true);
        EXPECT_EQ(run(flow).result, CardResult::NotAllowed);
        EXPECT_EQ(prompter.texts(), QStringList{CardPaymentFlow::kSaleInProgress});
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(client.requestKinds().isEmpty());
}

TEST_F(CardFlows, AdministrativeFunctionsPrintAReportAndConfirm)
{
    TefSimulator &client = this->client({SimMode::Approve});
    CardRequest r;
    r.kind = CardFlowKind::Admin;
    r.identification = QString(14, QLatin1Char(' '));
    CardPaymentFlow flow(ctx(), r, &printer);
    const CardOutcome o = run(flow);

    EXPECT_EQ(o.result, CardResult::Confirmed);
    EXPECT_EQ(client.requests().at(1),
              QByteArray("000-000 = ADM\r\n001-000 =               \r\n011-000 = 00\r\n999-999 = 0\r\n"));
    ASSERT_EQ(printer.receipts.size(), 1);
    EXPECT_EQ(printer.receipts.first().kind, ReceiptKind::ManagerialReport);
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Confirmed));
    // Nothing to record after an administrative function; it is not logged.
    EXPECT_FALSE(terminal->pending.exists());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(CardFlows, AReceivablePaidByCardIsPrintedAsAReportAndConfirmed)
{
    TefSimulator &client = this->client({SimMode::Approve});
    CardRequest r;
    r.kind = CardFlowKind::Receivable;
    r.value = 150;
    CardPaymentFlow flow(ctx(), r, &printer);
    const CardOutcome o = run(flow);

    EXPECT_EQ(o.result, CardResult::Confirmed);
    const QByteArray crt = client.requests().at(1);
    EXPECT_TRUE(crt.startsWith("000-000 = CRT\r\n001-000 = 00000"));
    EXPECT_TRUE(crt.endsWith("002-000 = 12345\r\n003-000 = 15000\r\n999-999 = 0\r\n"));
    EXPECT_EQ(printer.receipts.first().kind, ReceiptKind::ManagerialReport);
    EXPECT_TRUE(settledOnce(client.transactions().first(), TefSimulator::TxState::Confirmed));
    ASSERT_TRUE(pending()); // until the collection is recorded
    ASSERT_TRUE(flow.settle().ok());
    EXPECT_FALSE(terminal->pending.exists());
}

TEST_F(CardFlows, ATransactionLeftOpenIsSettledBeforeTheNextCharge)
{
    TefSimulator &client = this->client({SimMode::Approve});
    auto request = std::make_unique<CardRequestFlow>(ctx(), sale(3));
    ASSERT_EQ(run(*request).result, CardResult::Approved);
    request.reset();
    prompter.clear();

    const CardOutcome o = pay(sale(4, QStringLiteral("0000000055")));
    EXPECT_EQ(o.result, CardResult::Confirmed);
    ASSERT_EQ(client.transactions().size(), 2);
    EXPECT_TRUE(settledOnce(client.transactions().at(0), TefSimulator::TxState::Undone));
    EXPECT_TRUE(settledOnce(client.transactions().at(1), TefSimulator::TxState::Confirmed));
}

TEST_F(CardFlows, AnAnswerLeftInAnyInstallationIsUndoneAtStartUp)
{
    TefSimulator &disc = client({SimMode::Approve}, folders.disc);
    // Another program left an approval in the second installation.
    CardRequest r = sale(8);
    r.installation = Installation::Disc;
    auto request = std::make_unique<CardRequestFlow>(ctx(), r);
    ASSERT_EQ(run(*request).result, CardResult::Approved);
    request.reset();
    // Its answer is back where the client put it, and no recovery file knows it.
    ASSERT_TRUE(terminal->pending.clear().ok());
    const auto tx = disc.transactions().first();
    writeFile(folders.disc + QStringLiteral("resp/IntPos.001"),
              QStringLiteral("000-000 = CRT\r\n001-000 = %1\r\n003-000 = 800\r\n009-000 = 0\r\n010-000 = %2\r\n"
                             "012-000 = %3\r\n027-000 = %4\r\n999-999 = 0\r\n")
                  .arg(tx.identification, tx.network, tx.nsu, tx.finalisation)
                  .toLatin1());
    client({SimMode::Approve}); // the main installation runs too
    restart();
    prompter.clear();
    EXPECT_EQ(recover().result, CardResult::Completed);
    EXPECT_TRUE(settledOnce(disc.transactions().first(), TefSimulator::TxState::Undone));
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("Cancelada a Transação:")));
}

TEST_F(CardFlows, TheStartUpCheckNeedsTheClientRunning)
{
    ScriptedPrompter p;
    EXPECT_FALSE(checkClientAtStartup(folders, p));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Gerenciador Padrão não está ativo, Favor Ativá-lo !!!")});
    EXPECT_EQ(p.shown.first().title, QStringLiteral("Aviso"));
    client({SimMode::Approve});
    p.clear();
    QStringList warnings;
    EXPECT_TRUE(checkClientAtStartup(folders, p, &warnings));
    EXPECT_TRUE(p.shown.isEmpty());
    QFile::setPermissions(folders.dial + QStringLiteral("resp"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ReadOther);
    EXPECT_TRUE(checkClientAtStartup(folders, p, &warnings));
    EXPECT_EQ(warnings.size(), 1);
}

TEST_F(CardFlows, ARecoveryWithTheClientDownKeepsTheRecoveryFile)
{
    TefSimulator &client = this->client({SimMode::Approve});
    auto request = std::make_unique<CardRequestFlow>(ctx(), sale(3));
    ASSERT_EQ(run(*request).result, CardResult::Approved);
    request.reset();
    client.stop();
    restart();
    ctx().timings.activityLimitMs = 100;
    prompter.clear();
    EXPECT_EQ(recover().result, CardResult::ClientInactive);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Gerenciador Padrão não está ativo !")});
    EXPECT_TRUE(terminal->pending.exists());
    EXPECT_FALSE(QFileInfo::exists(folders.dial + QStringLiteral("Req/IntPos.001")));
}
