// A sale paid by card through the card client (the in-process simulator on
// the client's folder), on SQLite and PostgreSQL: the charge, the fiscal
// coupon closed between the approval and the receipts, the receipt copies,
// the confirmation, the recording, and the recovery file let go only once
// the sale is recorded. A refused card leaves the payment open.

#include "card/cardservice.h"
#include "card/pendingstore.h"
#include "card/sim/tefsimulator.h"
#include "sale/comandos.h"

#include "e2etest.h"

#include <QLineEdit>
#include <QTest>

using namespace pdv;
using card::sim::SimMode;
using card::sim::TefSimulator;
using pdv::test::digitarCampo;
using pdv::test::girarAte;
using pdv::test::quandoModal;
using pdv::test::teclar;

namespace {

class VendaCartaoE2e : public pdv::test::VendaE2eTest {
protected:
    void SetUp() override
    {
        VendaE2eTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        settings->setValue(QStringLiteral("Usar_TEF"), QStringLiteral("1"));
        settings->sync();
        terminalFiscal();
    }

    void TearDown() override
    {
        VendaE2eTest::TearDown();
        simulador.reset();
    }

    TefSimulator &cliente(QList<SimMode> modos)
    {
        card::sim::SimOptions o;
        o.modes = modos;
        o.pollMs = 2;
        simulador = std::make_unique<TefSimulator>(settings->cardClientFolder(), o);
        QString erro;
        EXPECT_TRUE(simulador->start(&erro)) << erro.toStdString();
        return *simulador;
    }

    // F5, the card value typed on the payment screen, F5 there, the first
    // card network; the payment screen is left to the card flow until it
    // closes (paid) or `refusal` shows (left open, then abandoned).
    void pagarComCartao(const QString &valor, const QString &recusa = QString())
    {
        quandoModal(QStringLiteral("Pagto2"), [this, valor, recusa](QWidget *pagto) {
            digitarCampo(pagto, "txtCartao", valor);
            quandoModal(QStringLiteral("Bandeira"), [](QWidget *b) { QTest::keyClick(b, Qt::Key_1); });
            teclar(Qt::Key_F5);
            if (recusa.isEmpty()) {
                EXPECT_TRUE(girarAte([pagto] { return !pagto->isVisible(); }))
                    << prompter.texts().join(" | ").toStdString();
                return;
            }
            EXPECT_TRUE(girarAte([this, recusa] { return prompter.texts().contains(recusa); }))
                << prompter.texts().join(" | ").toStdString();
            // Refused: the payment screen is still there to pay otherwise.
            EXPECT_TRUE(pagto->isVisible());
            EXPECT_TRUE(pagto->findChild<QWidget *>(QStringLiteral("cmdConcluir"))->isEnabled());
            prompter.answers << Answer::Yes; // abandon the payment
            teclar(Qt::Key_Escape);
        });
        teclar(Qt::Key_F5);
    }

    std::unique_ptr<TefSimulator> simulador;
};

} // namespace

TEST_P(VendaCartaoE2e, ACardSaleIsConfirmedRecordedAndSettledOnlyOnceRecorded)
{
    TefSimulator &c = cliente({SimMode::Approve, SimMode::Refuse});
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(ctx.cartoes, nullptr);
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("7891000200200"));
    ASSERT_DOUBLE_EQ(venda->totalVenda(), 17.5) << prompter.texts().join(" | ").toStdString();

    // The recording fails once: the confirmed card stays in the recovery
    // file until the sale is in the database.
    int falhas = 0;
    db().setFaultInjector([&falhas](const QString &sql) -> std::optional<QString> {
        if (sql.contains(QStringLiteral("INSERT INTO Venda "), Qt::CaseInsensitive) && falhas++ == 0)
            return QStringLiteral("banco fora do ar");
        return std::nullopt;
    });
    prompter.answers << Answer::No;
    pagarComCartao(QStringLiteral("17,50"));
    db().setFaultInjector({});
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_EQ(c.transactions().size(), 1);
    EXPECT_EQ(c.transactions().first().valueCents, QStringLiteral("1750"));
    EXPECT_EQ(c.transactions().first().state, TefSimulator::TxState::Confirmed);
    EXPECT_EQ(c.transactions().first().confirmations, 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 0);
    EXPECT_TRUE(ctx.cartoes->pending().exists());
    // The receipt on the fiscal printer, in the terminal's two copies.
    const QString f = fita();
    EXPECT_EQ(f.count(QStringLiteral("COO VINCULADO")), 1) << f.toStdString();
    EXPECT_EQ(f.count(QStringLiteral("COMPROVANTE DE PAGAMENTO")), 2);
    EXPECT_FALSE(f.contains(QStringLiteral("CANCELAD")));
    EXPECT_EQ(f.count(QStringLiteral("FIM COO")), 2);

    teclar(Qt::Key_F5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1) << prompter.texts().join(" | ").toStdString();
    // The client may still be taking the confirmation when the sale is
    // recorded: the recovery file goes once both are done.
    QTRY_VERIFY_WITH_TIMEOUT(!ctx.cartoes->pending().exists(), 10000);
    EXPECT_EQ(c.transactions().first().confirmations, 1); // nothing charged or confirmed again
    EXPECT_EQ(fita().count(QStringLiteral("FIM COO")), 2);

    auto v = db().select(
        QStringLiteral("SELECT Codigo, Valor_Cartao, Valor_Dinheiro, Cupom_Fiscal, Tipo_Impressao FROM Venda"));
    ASSERT_TRUE(v.ok() && v->next());
    const qint64 codigo = v->integer(0);
    EXPECT_DOUBLE_EQ(v->number(1), 17.5);
    EXPECT_DOUBLE_EQ(v->number(2), 0);
    EXPECT_EQ(v->text(3), QStringLiteral("S"));
    EXPECT_EQ(v->text(4), QStringLiteral("F"));
    // The card client's card is one register row of form 3; its receipts are
    // the back office's (no Cartao_Recebido from the terminal).
    auto m = db().select(
        QStringLiteral("SELECT Forma, Valor, Codigo_Cartao FROM Caixa_Movimentacao_PDV WHERE Venda = ?"), {codigo});
    ASSERT_TRUE(m.ok() && m->next());
    EXPECT_EQ(m->integer(0), 3);
    EXPECT_DOUBLE_EQ(m->number(1), 17.5);
    EXPECT_EQ(m->integer(2), 1);
    EXPECT_FALSE(m->next());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cartao_Recebido")), 0);

    // The next sale's card is refused: the payment stays open, nothing is
    // recorded, and the sale is still on screen once the payment is left.
    registrar(QStringLiteral("124"));
    prompter.clear();
    pagarComCartao(QStringLiteral("7,50"), QStringLiteral("TRANSACAO NEGADA - SALDO INSUFICIENTE"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1);
    EXPECT_EQ(c.transactions().size(), 1);
    EXPECT_EQ(venda->itensVivos(), 1);
    EXPECT_TRUE(sessao.vendaEmAndamento);
    EXPECT_FALSE(ctx.cartoes->pending().exists());
}

PDV_DB_TEST_SUITE(VendaCartaoE2e);
