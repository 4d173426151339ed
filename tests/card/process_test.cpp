// The simulator as the separate program a demo runs beside the terminal.
#include "cardtest.h"

#include "card/cardrecovery.h"
#include "card/paymentflow.h"

#include <QFileInfo>
#include <QProcess>

using namespace pdv::card;
using namespace pdv::card::test;
using sim::TefSimulator;

namespace {

class SimProcess {
public:
    explicit SimProcess(const QStringList &args)
    {
        // The program path is the string the PDV_TEF_SIM macro expands to.
        m_process.setProgram(QStringLiteral(PDV_TEF_SIM));
        m_process.setArguments(args);
        // The simulator's stderr goes straight to the test's own stderr, so its messages show up
        // in the test log.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~SimProcess()
    {
        // terminate first asks the program to end. kill follows only if it has not finished within
        // 5 s. The second wait reaps the process before the QProcess is destroyed.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace

using CardSimProgram = CardTest;

TEST_F(CardSimProgram, AnswersASaleAndKeepsItsRecord)
{
    // The sale starts only after the simulator has written resp/ativo.001. An orderly exit must
    // later remove that file.
    SimProcess sim({QStringLiteral("--folder"), folders.dial, QStringLiteral("--poll"), QStringLiteral("5")});
    ASSERT_TRUE(spinUntil([&]() { return QFileInfo::exists(folders.dial + QStringLiteral("resp/ativo.001")); }));

    RecordingPrinter printer;
    CardRequest r;
    r.value = 42.5;
    r.identification = QStringLiteral("0000000099");
    CardPaymentFlow flow(ctx(), r, &printer);
    const CardOutcome o = run(flow);
    ASSERT_EQ(o.result, CardResult::Confirmed) << o.message.toStdString();
    EXPECT_EQ(printer.receipts.size(), 1);

    // The simulator's own log must hold exactly one transaction, confirmed once. Its value is in
    // cents: 42.5 becomes "4250".
    const auto record = TefSimulator::readLog(folders.dial + QStringLiteral("tef-sim.log"));
    ASSERT_EQ(record.size(), 1);
    EXPECT_EQ(record.first().state, TefSimulator::TxState::Confirmed);
    EXPECT_EQ(record.first().confirmations, 1);
    EXPECT_EQ(record.first().valueCents, QStringLiteral("4250"));

    // Closed in order, the client is no longer running.
    sim.process().terminate();
    ASSERT_TRUE(sim.process().waitForFinished(5000));
    EXPECT_EQ(sim.process().exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folders.dial + QStringLiteral("resp/ativo.001")));
}

// In die-after-approval mode the simulator exits with code 3 right after approving, so the flow
// cannot confirm and ends ConfirmPending. A fresh simulator run must then finish the confirmation
// on its own, and recovery must close the terminal's pending record. The log checks show the card
// was confirmed once and never undone.
TEST_F(CardSimProgram, DiesAfterTheApprovalAndTheNextRunFinishesTheJob)
{
    {
        SimProcess sim({QStringLiteral("--folder"), folders.dial, QStringLiteral("--poll"), QStringLiteral("5"),
                        QStringLiteral("--mode"), QStringLiteral("die-after-approval")});
        ASSERT_TRUE(spinUntil([&]() { return QFileInfo::exists(folders.dial + QStringLiteral("resp/ativo.001")); }));
        RecordingPrinter printer;
        CardRequest r;
        r.value = 10;
        // A short settle limit keeps the flow from waiting long on a client that is gone.
        ctx().timings.settleLimitMs = 200;
        prompter.answers << pdv::Answer::No;
        CardPaymentFlow flow(ctx(), r, &printer);
        EXPECT_EQ(run(flow).result, CardResult::ConfirmPending);
        ASSERT_TRUE(spinUntil([&]() { return sim.process().state() == QProcess::NotRunning; }));
        EXPECT_EQ(sim.process().exitCode(), 3);
        // settle() must succeed before the first simulator is stopped at the end of this block.
        ASSERT_TRUE(flow.settle().ok());
    }
    SimProcess sim({QStringLiteral("--folder"), folders.dial, QStringLiteral("--poll"), QStringLiteral("5")});
    const QString log = folders.dial + QStringLiteral("tef-sim.log");
    ASSERT_TRUE(spinUntil([&]() {
        const auto record = TefSimulator::readLog(log);
        return !record.isEmpty() && record.first().state == TefSimulator::TxState::Confirmed;
    }));
    // restart() gives the recovery below a fresh context, as after a terminal restart.
    restart();
    CardRecovery recovery(ctx(), nullptr, true);
    EXPECT_EQ(run(recovery).result, CardResult::Completed);
    EXPECT_FALSE(terminal->pending.exists());
    const auto record = TefSimulator::readLog(log);
    ASSERT_EQ(record.size(), 1);
    EXPECT_EQ(record.first().confirmations, 1);
    EXPECT_EQ(record.first().undos, 0);
}

TEST_F(CardSimProgram, RefusesUnknownModes)
{
    // One unknown name in the mode list is enough for the program to exit with code 2 without
    // serving anything.
    SimProcess sim(
        {QStringLiteral("--folder"), folders.dial, QStringLiteral("--mode"), QStringLiteral("approve,bogus")});
    ASSERT_TRUE(sim.process().waitForFinished(5000));
    EXPECT_EQ(sim.process().exitCode(), 2);
}
