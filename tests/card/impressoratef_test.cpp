// Which printer the card windows hand their card flow: the receipt routine
// of the fiscal printer's model, the text printer without one, and the
// receivable card window refusing a card its printer could not print.
#include "card/cardservice.h"
#include "card/print/bematechreceiptprinter.h"
#include "card/print/receiptlines.h"
#include "card/print/schalterreceiptprinter.h"
#include "card/print/swedareceiptprinter.h"
#include "card/print/textreceiptprinter.h"
#include "card/sim/tefsimulator.h"
#include "card/ui/tefjanelas.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalfactory.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "shell/appcontext.h"

#include "fixedclock.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "modal.h"

using namespace pdv;

namespace {

// Each test starts from fresh settings in a temporary folder with Usar_TEF set to 1 and
// TEF_Escala_Tempo set to 0,01. The emulated ECF, the fiscal services and the application context
// all share one clock, waiter and prompter, so whatever a window shows lands in the same
// prompter.shown the tests read.
class CardReceiptPrinterOfTheTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // against a store in a folder that was never created.
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("pdv.ini")));
        settings = std::make_unique<data::TerminalSettings>(*store, dir.filePath(QStringLiteral("base")));
        settings->applyStartupDefaults();
        settings->setValue(QStringLiteral("Usar_TEF"), QStringLiteral("1"));
        settings->setValue(QStringLiteral("TEF_Escala_Tempo"), QStringLiteral("0,01"));
        settings->sync();
        // The emulator is built on the fixture's clock; the services below hand it to every
        // printer that model() creates.
        ecf = std::make_unique<fiscal::EcfEmulator>(clock, QString(), QString());
        services.ecf = ecf.get();
        services.waiter = &waiter;
        services.prompter = &prompter;
        services.clock = &clock;
        // The context mirrors the services' waiter, prompter and clock, so the card windows and
        // the fiscal printer record into the same objects.
        ctx.settings = settings.get();
        ctx.sessao = &sessao;
        ctx.prompter = &prompter;
        ctx.clock = &clock;
        ctx.waiter = &waiter;
    }
    void TearDown() override
    {
        // A modal left open by a failing test would otherwise outlive the fixture; closing every
        // visible top-level window and then flushing deferred deletes disposes of the widgets
        // before the next test builds its own.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void model(const QString &name)
    {
        // Assigning the new printer destroys the previous one, so ctx.fiscal is repointed in the
        // same step and never keeps the address of the old printer.
        printer = fiscal::createFiscalPrinter(name, services, fiscal::FiscalConfig{});
        ctx.fiscal = printer.get();
    }

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
    RecordingWaiter waiter;
    ScriptedPrompter prompter;
    data::Sessao sessao;
    std::unique_ptr<fiscal::EcfEmulator> ecf;
    fiscal::FiscalServices services;
    std::unique_ptr<fiscal::FiscalPrinter> printer;
    shell::AppContext ctx;
};

// The cast is made on the raw pointer, so a null result from impressoraDoTef also yields false
// rather than failing.
template <typename T> bool is(const std::unique_ptr<card::CardReceiptPrinter> &p)
{
    return dynamic_cast<T *>(p.get()) != nullptr;
}

} // namespace

TEST_F(CardReceiptPrinterOfTheTerminal, TheModelsRoutineOrTheTextPrinter)
{
    using card::CardFlowKind;
    model(QStringLiteral("Bematech"));
    EXPECT_TRUE(is<card::BematechCardReceiptPrinter>(cardui::impressoraDoTef(ctx, CardFlowKind::Sale)));
    model(QStringLiteral("Sweda"));
    EXPECT_TRUE(is<card::SwedaCardReceiptPrinter>(cardui::impressoraDoTef(ctx, CardFlowKind::Receivable)));
    model(QStringLiteral("Corisco"));
    EXPECT_TRUE(is<card::SchalterCardReceiptPrinter>(cardui::impressoraDoTef(ctx, CardFlowKind::Admin)));
    // Corisco has a routine for the sale and the administrative window, but none for a receivable,
    // so the receivable window gets no printer at all.
    EXPECT_EQ(cardui::impressoraDoTef(ctx, CardFlowKind::Receivable), nullptr);
    // No fiscal printer: the sale document's text printer, for every window.
    model(QStringLiteral("<< Nenhuma >>"));
    for (CardFlowKind k : {CardFlowKind::Sale, CardFlowKind::Admin, CardFlowKind::Receivable})
        EXPECT_TRUE(is<card::TextCardReceiptPrinter>(cardui::impressoraDoTef(ctx, k)));
    // With no fiscal printer in the context at all, the sale window still falls back to the text
    // printer.
    ctx.fiscal = nullptr;
    EXPECT_TRUE(is<card::TextCardReceiptPrinter>(cardui::impressoraDoTef(ctx, CardFlowKind::Sale)));
}

TEST_F(CardReceiptPrinterOfTheTerminal, TheReceivableWindowDoesNotTakeACardItsPrinterCannotPrint)
{
    // The simulated card client polls its folder every 2 units of pollMs, so any request the
    // window wrote would be picked up.
    card::sim::SimOptions options;
    options.pollMs = 2;
    card::sim::TefSimulator client(settings->cardClientFolder(), options);
    ASSERT_TRUE(client.start());
    // Elgin Térmica is among the models with no receivable routine, which is what makes the window
    // refuse the card.
    model(QStringLiteral("Elgin Térmica"));
    card::CardService cards(*settings, prompter, clock);

    bool clicked = false;
    // The callback fails if the modal is not a Relat_G window. An ASSERT inside the lambda only
    // leaves the lambda, so clicked stays false and the check after pagar reports it.
    test::quandoModal([&clicked](QWidget *w) {
        auto *janela = qobject_cast<cardui::Relat_G *>(w);
        ASSERT_NE(janela, nullptr);
        clicked = true;
        janela->cmdOK()->click();
    });
    const card::CardOutcome o = cardui::Relat_G::pagar(ctx, cards, 150, true);

    EXPECT_TRUE(clicked);
    EXPECT_EQ(o.result, card::CardResult::NotAllowed);
    EXPECT_FALSE(o.paid());
    // The one message is the notice that the printer cannot print; no further window was opened
    // after it.
    ASSERT_EQ(prompter.shown.size(), 1); // no card network window either
    EXPECT_EQ(prompter.shown.first().text, card::kNoReceiptOnThisPrinter);
    EXPECT_EQ(prompter.shown.first().title, QStringLiteral("Aviso"));
    // Events still queued are given one turn before the check, so a request sent on the way out
    // would show up in requestKinds.
    QCoreApplication::processEvents();
    EXPECT_TRUE(client.requestKinds().isEmpty());
}
