#pragma once

// The card tests' fixture: a temporary machine with the three client
// installations, this terminal's state and database folders, a scripted
// prompter, a fixed clock, the log and the recovery file, and timings
// shortened so a whole exchange takes a few event-loop spins.

#include "card/cardcontext.h"
#include "card/cardflow.h"
#include "card/cardlog.h"
#include "card/pendingstore.h"
#include "card/receipt.h"
#include "card/sim/tefsimulator.h"
#include "platform/clock.h"
#include "platform/prompter.h"

#include "fixedclock.h"
#include "scriptedprompter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pdv::card::test {

// A printer that records what it was given and answers as scripted.
class RecordingPrinter final : public CardReceiptPrinter {
public:
    ReceiptPrintResult printCardReceipt(const CardReceipt &receipt) override
    {
        receipts << receipt;
        printed << receipt.printLines(CardReceipt::tearOffSeparator(), QStringLiteral(" "));
        if (onPrint)
            onPrint();
        return script.isEmpty() ? ReceiptPrintResult::ok() : script.takeFirst();
    }
    QList<CardReceipt> receipts;
    QList<QStringList> printed;
    QList<ReceiptPrintResult> script;
    std::function<void()> onPrint; // what the terminal looks like while it prints
};

inline CardTimings testTimings()
{
    CardTimings t;
    t.pollMs = 2;
    t.activityLimitMs = 1500;
    t.answerLimitMs = 3000;
    t.settleLimitMs = 1500;
    t.afterStatusMs = 1;
    t.beforeSaleRequestMs = 1;
    t.beforeAdminRequestMs = 1;
    t.beforeReceivableRequestMs = 1;
    t.adoptStatusMs = 20;
    t.beforeConfirmMs = 1;
    t.beforeUndoPollMs = 1;
    t.recoveryStatusMs = 1;
    t.startupSettleMs = 1;
    t.writeRetryMs = 1;
    return t;
}

// One run of the terminal: what a restart throws away and builds again.
struct Terminal {
    Terminal(const CardFolders &folders, const Clock &clock, ScriptedPrompter &prompter)
        : log(folders.database, clock, QStringLiteral("ana")), pending(folders.state), rng(4242)
    {
        ctx.folders = folders;
        ctx.timings = testTimings();
        ctx.prompter = &prompter;
        ctx.log = &log;
        ctx.pending = &pending;
        ctx.rng = &rng;
    }
    CardLog log;
    PendingStore pending;
    QRandomGenerator rng;
    CardContext ctx;
};

class CardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        simulators.clear();
        terminal.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        folders.dial = path(QStringLiteral("tef_dial/"));
        folders.disc = path(QStringLiteral("Tef_disc/"));
        folders.maxicred = path(QStringLiteral("Fast_Tef/Maxicred/"));
        folders.database = path(QStringLiteral("Banco/"));
        folders.state = path(QStringLiteral("TEF/"));
        for (const QString &f : {folders.dial, folders.disc, folders.maxicred, folders.database})
            QDir().mkpath(f);
        restart();
    }

    QString path(const QString &relative) const { return m_dir->path() + QLatin1Char('/') + relative; }

    // A new run of the program on the same folders (the old one is dropped
    // with whatever flow it was running).
    void restart() { terminal = std::make_unique<Terminal>(folders, clock, prompter); }
    CardContext &ctx() { return terminal->ctx; }

    // A client on an installation folder.
    sim::TefSimulator &client(QList<sim::SimMode> modes, const QString &folder = {}, int lateMs = 300)
    {
        sim::SimOptions o;
        o.modes = modes;
        o.pollMs = 2;
        o.lateMs = lateMs;
        simulators.push_back(std::make_unique<sim::TefSimulator>(folder.isEmpty() ? folders.dial : folder, o));
        QString error;
        EXPECT_TRUE(simulators.back()->start(&error)) << error.toStdString();
        return *simulators.back();
    }

    // Spins the event loop until the flow ends (a generous guard keeps a
    // broken flow from hanging the suite).
    static CardOutcome run(CardFlow &flow)
    {
        flow.start();
        return waitFor(flow);
    }
    static CardOutcome waitFor(CardFlow &flow)
    {
        QDeadlineTimer guard(60000);
        while (!flow.isFinished() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_TRUE(flow.isFinished()) << "the card flow never finished";
        return flow.outcome();
    }
    template <typename Pred> static bool spinUntil(Pred pred, int guardMs = 10000)
    {
        QDeadlineTimer guard(guardMs);
        while (!pred() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return pred();
    }

    // The lines of this month's log.
    QStringList logLines() const
    {
        QFile f(terminal->log.fileFor(clock.today()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return out;
    }

    static QByteArray readFile(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString &p, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    CardFolders folders;
    FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
    ScriptedPrompter prompter;
    std::unique_ptr<Terminal> terminal;
    std::vector<std::unique_ptr<sim::TefSimulator>> simulators;
};

} // namespace pdv::card::test
