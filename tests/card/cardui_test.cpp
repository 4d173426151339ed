// The card windows and the card work's place in the running program: the
// card network window, the log viewer, the administrative functions and the
// receivable card window from the menu, the start-up recovery, the sale's
// card charge, and the input blocker. On both database engines.
#include "card/cardlog.h"
#include "card/cardservice.h"
#include "card/couponcancel.h"
#include "card/paymentflow.h"
#include "card/pendingstore.h"
#include "card/requestflow.h"
#include "card/settleflows.h"
#include "card/sim/tefsimulator.h"
#include "card/ui/bandeira.h"
#include "card/ui/cobrancatef.h"
#include "card/ui/inputblocker.h"
#include "card/ui/montagem.h"
#include "card/ui/r_logtef.h"
#include "card/ui/tefjanelas.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalfactory.h"
#include "platform/clock.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "shell/appcontext.h"
#include "shell/carga.h"
#include "shell/menumodel.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "ui/textodata.h"

#include "fixedclock.h"
#include "fixedhostinfo.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include "modal.h"
#include "shell/terminaltest.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace pdv;
using namespace pdv::test;
using card::sim::SimMode;
using card::sim::TefSimulator;

// A terminal with card payments on, a much shorter time scale and an operator in the session.
// Simulated card clients run on the folder the settings name and are dropped before the base
// fixture tears down.
class CardUiTest : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        // Nothing is configured when the base setup skipped or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        host.set(QStringLiteral("CAIXA01"));
        settings->setValue(QStringLiteral("Usar_TEF"), QStringLiteral("1"));
        // A whole exchange in a few turns of the event loop.
        settings->setValue(QStringLiteral("TEF_Escala_Tempo"), QStringLiteral("0,01"));
        // Written out before any card code reads the settings.
        settings->sync();
        // An operator code and abbreviation, so log entries and card screens have an operator to
        // record.
        sessao.operador = QStringLiteral("12");
        sessao.abreviacao = QStringLiteral("maria");
    }

    void TearDown() override
    {
        // The simulators go first, before anything the base fixture owns is released.
        simuladores.clear();
        TerminalTest::TearDown();
    }

    // Starts a simulated client with the given modes, one approval by default. A failed start
    // fails the test without stopping it.
    TefSimulator &cliente(QList<SimMode> modos = {SimMode::Approve})
    {
        card::sim::SimOptions o;
        o.modes = modos;
        o.pollMs = 2;
        simuladores.push_back(std::make_unique<TefSimulator>(settings->cardClientFolder(), o));
        EXPECT_TRUE(simuladores.back()->start());
        return *simuladores.back();
    }

    // The raw bytes sent to the sale port's device, read so the tests can count printed receipts.
    QByteArray impresso() const
    {
        QFile f(settings->deviceForPort(settings->Porta_Impressao(data::TerminalSettings::Sale)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::vector<std::unique_ptr<TefSimulator>> simuladores;
};

TEST_P(CardUiTest, TheCardNetworkWindowChoosesByKeyOrButton)
{
    // Each quandoModal answers the next modal window. Key 2, the cmdOK_2 button and Escape give
    // Disc, Maxicred and no choice.
    quandoModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_2); });
    EXPECT_EQ(cardui::Bandeira::escolher(nullptr), card::Installation::Disc);
    quandoModal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdOK_2"))->click(); });
    EXPECT_EQ(cardui::Bandeira::escolher(nullptr), card::Installation::Maxicred);
    quandoModal([](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Escolha Entre as Bandeiras"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // Escape closes the window without a choice, hence nullopt.
    EXPECT_EQ(cardui::Bandeira::escolher(nullptr), std::nullopt);
}

TEST_P(CardUiTest, TheLogViewerListsAndFilters)
{
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Nome, Demitido) VALUES (1, 'ANA', 'Ana', 'N')"));
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Nome, Demitido) VALUES (2, 'BIA', 'Bia', 'N')"));
    // Two entries with different operators and results. The operator set on the log is changed
    // between the two writes, so each entry records its own.
    card::CardLog log(settings->pathBanco(), clock, QStringLiteral("ana"));
    ASSERT_TRUE(log.Gravar_Log_TEF(QStringLiteral("REDE A"), QStringLiteral("1"), QStringLiteral("1234"),
                                   QStringLiteral("OK"), 1)
                    .ok());
    log.setOperator(QStringLiteral("bia"));
    ASSERT_TRUE(log.Gravar_Log_TEF(QStringLiteral("REDE B"), QStringLiteral("2"), QStringLiteral("500"),
                                   QStringLiteral("NEGADA"), 2)
                    .ok());

    cardui::R_LogTef tela(ctx);
    tela.Preparar_Tela();
    EXPECT_EQ(tela.objectName(), QStringLiteral("R_LogTef"));
    // Three operator choices: the all-operators entry plus ANA and BIA.
    EXPECT_EQ(tela.cboOperador()->count(), 3);
    EXPECT_EQ(tela.cboOperador()->itemText(0), QStringLiteral("*** TODOS ***"));
    EXPECT_EQ(tela.cboTipo()->count(), 6);
    EXPECT_EQ(tela.txtValor()->text(), QStringLiteral("0,00"));

    // The period first.
    tela.txtData(0)->setText(QString());
    // Each refusal leaves a message in the prompter, first for an empty start date, then for an
    // end date before the start.
    EXPECT_FALSE(tela.Gerar());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Informe a Data Inicial !"));
    tela.txtData(0)->setDate(QDate(2026, 3, 1));
    tela.txtData(1)->setDate(QDate(2026, 2, 1));
    EXPECT_FALSE(tela.Gerar());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("A Data Final deve ser maior que a Data Inicial !"));

    tela.txtData(1)->setDate(QDate(2026, 3, 31));
    ASSERT_TRUE(tela.Gerar());
    ASSERT_EQ(tela.Sp()->rowCount(), 2);
    // The value 1234 written to the log shows as 12,34, so it is held in cents. The operator shows
    // in capitals, and column 6 holds the last number given to Gravar_Log_TEF.
    EXPECT_EQ(tela.Sp()->item(0, 4)->text(), QStringLiteral("12,34"));
    EXPECT_EQ(tela.Sp()->item(0, 5)->text(), QStringLiteral("ANA"));
    EXPECT_EQ(tela.Sp()->item(1, 6)->text(), QStringLiteral("2"));

    // Filtering by refused sales keeps only REDE B's NEGADA entry.
    tela.cboTipo()->setCurrentText(QStringLiteral("Venda Não Aprovada"));
    ASSERT_TRUE(tela.Gerar());
    ASSERT_EQ(tela.Sp()->rowCount(), 1);
    EXPECT_EQ(tela.Sp()->item(0, 2)->text(), QStringLiteral("REDE B"));

    tela.cboTipo()->setCurrentIndex(0);
    // With all types again, the ANA filter keeps only her one entry.
    tela.cboOperador()->setCurrentText(QStringLiteral("ANA"));
    ASSERT_TRUE(tela.Gerar());
    EXPECT_EQ(tela.Sp()->rowCount(), 1);

    tela.cboOperador()->setCurrentIndex(0);
    // Text typed in lower case shows in upper case in the network field, and the filter then
    // matches REDE B.
    QTest::keyClicks(tela.txtRede(), QStringLiteral("rede b"));
    EXPECT_EQ(tela.txtRede()->text(), QStringLiteral("REDE B"));
    ASSERT_TRUE(tela.Gerar());
    EXPECT_EQ(tela.Sp()->rowCount(), 1);
}

TEST_P(CardUiTest, TheCardMenusWaitForTheSaleToEnd)
{
    TefSimulator &c = cliente();
    auto cards = cardui::registrar(ctx, telas, hooks);
    // While a sale is in progress, both menu entries show only the sale-in-progress message.
    sessao.vendaEmAndamento = true;
    for (const char *entrada : {"mnuTEF_Adm", "mnuRelat_G"}) {
        prompter.clear();
        EXPECT_TRUE(telas.executar(QLatin1String(entrada), ctx));
        EXPECT_EQ(prompter.texts(), QStringList{card::CardPaymentFlow::kSaleInProgress});
    }
    // One event-loop turn, so any request that had started would reach the simulator before the
    // check below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.requestKinds().isEmpty());
}

TEST_P(CardUiTest, AdministrativeFunctionsFromTheMenuPrintOnTheTextPrinterAndConfirm)
{
    TefSimulator &c = cliente();
    auto cards = cardui::registrar(ctx, telas, hooks);
    // Key 1 picks the first card network when the window asks.
    quandoModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_1); }); // the card network
    EXPECT_TRUE(telas.executar(QStringLiteral("mnuTEF_Adm"), ctx));
    ASSERT_EQ(c.transactions().size(), 1);
    EXPECT_EQ(c.transactions().first().kind, QStringLiteral("ADM"));
    EXPECT_EQ(c.transactions().first().state, TefSimulator::TxState::Confirmed);
    // Two copies of the administrative receipt go to the sale port's printer, and no pending
    // record is left after confirmation.
    EXPECT_EQ(impresso().count("FUNCOES ADMINISTRATIVAS"), 2);
    EXPECT_FALSE(cards->pending().exists());
}

TEST_P(CardUiTest, TheReceivableCardWindowPaysItsValue)
{
    TefSimulator &c = cliente();
    auto cards = cardui::registrar(ctx, telas, hooks);
    // The receivable window must open showing 150,00. The network window's script is registered
    // before OK is clicked.
    quandoModal([](QWidget *w) {
        auto *janela = qobject_cast<cardui::Relat_G *>(w);
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Relatório Gerencial"));
        EXPECT_EQ(janela->txtValor()->text(), QStringLiteral("150,00"));
        quandoModal([](QWidget *b) { QTest::keyClick(b, Qt::Key_1); });
        janela->cmdOK()->click();
    });
    const card::CardOutcome o = cardui::Relat_G::pagar(ctx, *cards, 150, true);
    ASSERT_EQ(o.result, card::CardResult::Confirmed) << o.message.toStdString();
    ASSERT_EQ(c.transactions().size(), 1);
    // The value 150 reaches the client as 15000, in cents.
    EXPECT_EQ(c.transactions().first().valueCents, QStringLiteral("15000"));
    EXPECT_EQ(c.transactions().first().state, TefSimulator::TxState::Confirmed);
    // The collection is recorded by its screen, then the card is settled.
    EXPECT_TRUE(cards->pending().exists());
    // settleRecorded removes the pending record, as the screen that records the collection would.
    ASSERT_TRUE(card::settleRecorded(cards->pending(), *o.transaction).ok());
    EXPECT_FALSE(cards->pending().exists());
}

TEST_P(CardUiTest, StartUpSettlesTheTransactionAnEarlierRunLeftOpen)
{
    TefSimulator &c = cliente();
    {
        // An earlier run: approved, then the power went.
        card::CardService anterior(*settings, prompter, clock);
        // This service runs an approved but unconfirmed transaction and is destroyed with it still
        // pending.
        card::CardRequest pedido;
        pedido.value = 25;
        card::CardRequestFlow fluxo(anterior.context(), pedido);
        fluxo.start();
        ASSERT_TRUE(girarAte([&]() { return fluxo.isFinished(); }));
        ASSERT_EQ(fluxo.outcome().result, card::CardResult::Approved);
    }
    // Cleared so lastText refers only to what the start-up shows.
    prompter.clear();
    auto cards = cardui::registrar(ctx, telas, hooks);
    std::unique_ptr<shell::MenuModel> menus(shell::MenuModel::padrao());
    ASSERT_TRUE(shell::carregarJanelaPrincipal(ctx, *menus).continuar);
    // The settlement finishes after the load returns, hence the spin until the pending record is
    // gone.
    ASSERT_TRUE(girarAte([&]() { return !cards->pending().exists(); }));
    ASSERT_EQ(c.transactions().size(), 1);
    // The start-up undid the transaction exactly once and told the operator.
    EXPECT_EQ(c.transactions().first().state, TefSimulator::TxState::Undone);
    EXPECT_EQ(c.transactions().first().undos, 1);
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("Cancelada a Transação:")));
}

// An earlier run undid a card whose coupon it had closed, and its printer
// refused to cancel that coupon: the next start cancels it on the run's
// fiscal printer, without undoing the card again.
TEST_P(CardUiTest, StartUpCancelsTheCouponOfACardAnEarlierRunUndid)
{
    TefSimulator &c = cliente();
    // The same emulated fiscal printer serves both runs: the earlier run closes a coupon on it,
    // and the next start cancels that coupon through the printer made from it.
    fiscal::EcfEmulator ecf(clock, tempPath(QStringLiteral("ecf.json")), QString());
    fiscal::FiscalServices servicos;
    servicos.ecf = &ecf;
    servicos.prompter = &prompter;
    servicos.clock = &clock;
    auto impressora = fiscal::createFiscalPrinter(QStringLiteral("Bematech"), servicos, fiscal::FiscalConfig{});
    {
        card::CardService anterior(*settings, prompter, clock);
        card::CardRequest pedido;
        pedido.value = 25;
        pedido.identification = QStringLiteral("000001");
        card::CardPaymentFlow fluxo(anterior.context(), pedido, nullptr);
        // Runs before the card receipt. It opens, sells, pays with the card form and closes a
        // coupon of 25, then lets the flow go on.
        fluxo.setBeforeReceipt([&](const card::CardTransaction &) {
            // The closing: the coupon paid with the card.
            EXPECT_TRUE(ecf.openCoupon().ok());
            EXPECT_TRUE(
                ecf.sellItem(QStringLiteral("1"), QStringLiteral("ARROZ"), 1, 25, QStringLiteral("I"), QString()).ok());
            EXPECT_TRUE(ecf.pay(data::kFormaCartaoTef, 25).ok());
            EXPECT_TRUE(ecf.closeCoupon(QString()).ok());
            return true;
        });
        // That run's printer stopped answering.
        anterior.context().coupon.number = []() -> Result<int> { return Error::of(QStringLiteral("desligada")); };
        // With both coupon calls failing, the card is undone but its coupon stays valid, and the
        // pending record is kept.
        anterior.context().coupon.cancelLast = []() -> Status { return Error::of(QStringLiteral("desligada")); };
        fluxo.start();
        ASSERT_TRUE(girarAte([&]() { return fluxo.isFinished(); }));
        EXPECT_EQ(fluxo.outcome().coupon, card::CouponFate::StillValid);
        ASSERT_TRUE(anterior.pending().exists());
    }
    // The earlier run undid the card once. The check at the end makes sure the next start adds no
    // second undo.
    ASSERT_EQ(c.transactions().first().undos, 1);
    // The new run's fiscal printer, through which the start-up cancels the coupon.
    ctx.fiscal = impressora.get();
    prompter.clear();
    auto cards = cardui::registrar(ctx, telas, hooks);
    std::unique_ptr<shell::MenuModel> menus(shell::MenuModel::padrao());
    ASSERT_TRUE(shell::carregarJanelaPrincipal(ctx, *menus).continuar);
    ASSERT_TRUE(girarAte([&]() { return !cards->pending().exists(); }));
    EXPECT_TRUE(ecf.lastCoupon().cancelled);
    // The card form's day total is back to zero, which shows that the cancelled coupon was the
    // card one.
    EXPECT_DOUBLE_EQ(ecf.dayByForm().value(data::kFormaCartaoTef), 0.0);
    EXPECT_EQ(prompter.lastText(), card::CardCouponCancel::cancelledText(0, true));
    EXPECT_EQ(c.transactions().first().undos, 1);
}

TEST_P(CardUiTest, StartUpWithoutTheClientEndsTheProgram)
{
    auto cards = cardui::registrar(ctx, telas, hooks);
    std::unique_ptr<shell::MenuModel> menus(shell::MenuModel::padrao());
    EXPECT_FALSE(shell::carregarJanelaPrincipal(ctx, *menus).continuar);
    // With no client started, the load stops and shows only the inactive-client message.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Gerenciador Padrão não está ativo, Favor Ativá-lo !!!")});
}

TEST_P(CardUiTest, ASaleChargedByCardIsPaidOnlyOnceConfirmed)
{
    // The first charge is approved and the second is refused.
    TefSimulator &c = cliente({SimMode::Approve, SimMode::Refuse});
    auto cards = cardui::registrar(ctx, telas, hooks);
    QWidget tela;
    QLabel lblTEF(&tela);
    // A bare parent widget and a label for the charge to show its state on.
    cardui::CobrancaTef cobranca(ctx, *cards, &tela, &lblTEF);

    bool cupomFechado = false;
    std::optional<bool> pago;
    quandoModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_1); });
    // cobrar receives the value, a callback that closes the coupon and returns true, and a
    // callback told whether the sale was paid and what became of the coupon.
    cobranca.cobrar(
        42, [&]() { return cupomFechado = true; }, [&](bool p, const QString &, card::CouponFate) { pago = p; });
    ASSERT_TRUE(girarAte([&]() { return pago.has_value(); }));
    EXPECT_TRUE(*pago);
    EXPECT_TRUE(cupomFechado);
    EXPECT_EQ(c.transactions().first().state, TefSimulator::TxState::Confirmed);
    EXPECT_EQ(impresso().count("COMPROVANTE DE PAGAMENTO"), 2);
    EXPECT_TRUE(cards->pending().exists()); // until the sale is recorded
    // vendaGravada removes the pending record once the sale is recorded.
    ASSERT_TRUE(cobranca.vendaGravada().ok());
    EXPECT_FALSE(cards->pending().exists());

    // A refused card is not paid and the coupon is left alone.
    pago.reset();
    // Reset so the refused charge shows whether the coupon callback ran again.
    cupomFechado = false;
    quandoModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_1); });
    cobranca.cobrar(
        10, [&]() { return cupomFechado = true; }, [&](bool p, const QString &, card::CouponFate) { pago = p; });
    ASSERT_TRUE(girarAte([&]() { return pago.has_value(); }));
    EXPECT_FALSE(*pago);
    EXPECT_FALSE(cupomFechado);
    // The client's refusal text is what the operator sees.
    EXPECT_EQ(prompter.lastText(), QStringLiteral("TRANSACAO NEGADA - SALDO INSUFICIENTE"));
}

TEST_P(CardUiTest, BlockedInputStillReachesAQuestion)
{
    QLineEdit campo;
    campo.show();
    // The field is made active so the key clicks reach it.
    QApplication::setActiveWindow(&campo);
    cardui::InputBlocker bloqueio;
    // While input is blocked, the keys sent to the field are dropped.
    bloqueio.setBlocked(true);
    QTest::keyClicks(&campo, QStringLiteral("abc"));
    EXPECT_TRUE(campo.text().isEmpty());

    QDialog pergunta;
    pergunta.setModal(true);
    QLineEdit resposta(&pergunta);
    // A modal question still takes keys while input is blocked, since this script types into it
    // during exec.
    quandoModal([&](QWidget *) {
        QTest::keyClicks(&resposta, QStringLiteral("sim"));
        pergunta.accept();
    });
    pergunta.exec();
    EXPECT_EQ(resposta.text(), QStringLiteral("sim"));

    // Once unblocked, the same keys reach the field again.
    bloqueio.setBlocked(false);
    QTest::keyClicks(&campo, QStringLiteral("abc"));
    EXPECT_EQ(campo.text(), QStringLiteral("abc"));
}

PDV_DB_TEST_SUITE(CardUiTest);
