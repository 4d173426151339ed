/*
 * Tests the loyalty points. Saldo_Pontos reads a customer's balance, and Calcular_Desconto_Pontos
 * turns points into money using the single Configuracao_Ponto row. The C_Fideli window lets the
 * operator pick a customer and points by keyboard and returns the chosen redemption from resgatar.
 * The fixture gives customer 55 a balance of 250 points and customer 56 none.
 */
#include "contastest.h"

#include "contas/c_fideli.h"
#include "contas/fidelidade.h"
#include "modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pdv;
using namespace pdv::contas;

namespace {

class FidelidadeTest : public test::ContasTest {
protected:
    void SetUp() override
    {
        ContasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cliente(55, QStringLiteral("MARIA"), 250);
        cliente(56, QStringLiteral("JOSE"));
    }
    // Replaces the points configuration with one row of the given type and money per point, with
    // Qtde_1Ponto fixed at 10.
    void pontos(const QString &tipo, double valor)
    {
        run(QStringLiteral("DELETE FROM Configuracao_Ponto"));
        run(QStringLiteral(
                "INSERT INTO Configuracao_Ponto (Tipo_Ponto, Qtde_1Ponto, Valor_Real_Ponto) VALUES (?, 10, ?)"),
            {tipo, valor});
    }
};

TEST_P(FidelidadeTest, SaldoEValorDosPontos)
{
    pontos(QStringLiteral("V"), 0.05);
    EXPECT_EQ(Saldo_Pontos(db(), 55).value(), 250);
    EXPECT_EQ(Saldo_Pontos(db(), 56).value(), 0); // never set
    EXPECT_EQ(Saldo_Pontos(db(), 99).value(), 0); // no such customer
    EXPECT_EQ(Saldo_Pontos(db(), 0).value(), 0);

    struct Caso {
        qint64 cliente;
        double pontos;
        double desconto;
    };
    // Zero points means the whole balance: 250 × 0,05 = 12,50. Likewise 100 × 0,05 = 5, and 33,3 ×
    // 0,05 = 1,665, expected as 1,67. Customer 56 has no balance, and customer 0 gets nothing even
    // when asking for 100.
    for (const Caso &c : {Caso{55, 0, 12.5}, Caso{55, 100, 5}, Caso{55, 33.3, 1.67}, Caso{56, 0, 0}, Caso{0, 100, 0}})
        EXPECT_DOUBLE_EQ(Calcular_Desconto_Pontos(db(), c.cliente, c.pontos).value(), c.desconto)
            << c.cliente << " " << c.pontos;

    // Points earned on something other than the value are worth no money;
    // without a configuration neither.
    pontos(QStringLiteral("Q"), 0.05);
    EXPECT_EQ(Calcular_Desconto_Pontos(db(), 55, 100).value(), 0);
    run(QStringLiteral("DELETE FROM Configuracao_Ponto"));
    EXPECT_EQ(Calcular_Desconto_Pontos(db(), 55, 0).value(), 0);
}

TEST_P(FidelidadeTest, JanelaDeResgatePorTeclas)
{
    pontos(QStringLiteral("V"), 0.05);
    C_Fideli janela(ctx);
    std::optional<payment::Fidelidade> escolhido;
    QStringList vistos;
    // The handler drives the C_Fideli window that resgatar opens below; the texts it collects are
    // checked afterwards.
    test::quandoModal(QStringLiteral("C_Fideli"), [&](QWidget *w) {
        auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        auto *pontosCampo = w->findChild<QLineEdit *>(QStringLiteral("txtPontos"));
        auto *desconto = w->findChild<QLineEdit *>(QStringLiteral("txtDesconto"));
        // Nothing chosen yet: OK asks for the customer.
        QTest::keyClick(cliente, Qt::Key_F5);
        QTest::keyClicks(cliente, QStringLiteral("55"));
        QTest::keyClick(cliente, Qt::Key_Return);
        // Return on a known customer shows her name and fills the points with the whole balance,
        // 250,00, worth 12,50.
        vistos << w->findChild<QLabel *>(QStringLiteral("lblCliente"))->text() << pontosCampo->text()
               << desconto->text();
        // More than the balance falls back to the balance.
        pontosCampo->selectAll();
        QTest::keyClicks(pontosCampo, QStringLiteral("300"));
        QTest::keyClick(pontosCampo, Qt::Key_Return);
        vistos << pontosCampo->text() << desconto->text();
        pontosCampo->setFocus();
        pontosCampo->selectAll();
        QTest::keyClicks(pontosCampo, QStringLiteral("0"));
        QTest::keyClick(pontosCampo, Qt::Key_F5); // no points: asked for them
        vistos << desconto->text();
        pontosCampo->selectAll();
        QTest::keyClicks(pontosCampo, QStringLiteral("100"));
        // 100 points lie within the balance, so F5 accepts them and the window returns 100 points
        // with 5,00 of discount.
        QTest::keyClick(pontosCampo, Qt::Key_F5);
    });
    escolhido = janela.resgatar(std::nullopt, nullptr);
    EXPECT_EQ(vistos,
              (QStringList{QStringLiteral("MARIA"), QStringLiteral("250,00"), QStringLiteral("12,50"),
                           QStringLiteral("250,00"), QStringLiteral("12,50"), QStringLiteral("0,00")}));
    // There is one message per refusal: first the missing customer, then the zero points.
    EXPECT_EQ(prompter.texts(), (QStringList{C_Fideli::kInformeCliente, C_Fideli::kInformePontos}));
    ASSERT_TRUE(escolhido.has_value());
    EXPECT_EQ(escolhido->cliente, 55);
    EXPECT_EQ(escolhido->nome, QStringLiteral("MARIA"));
    EXPECT_DOUBLE_EQ(escolhido->pontos, 100);
    EXPECT_DOUBLE_EQ(escolhido->desconto, 5);

    // An unknown customer is refused; Escape cancels.
    prompter.clear();
    // The prompter was cleared, so the only message expected is the one for customer 99.
    test::quandoModal(QStringLiteral("C_Fideli"), [&](QWidget *w) {
        auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        QTest::keyClicks(cliente, QStringLiteral("99"));
        QTest::keyClick(cliente, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(janela.resgatar(std::nullopt, nullptr).has_value());
    EXPECT_EQ(prompter.texts(), QStringList{C_Fideli::kClienteNaoEncontrado});
}

PDV_DB_TEST_SUITE(FidelidadeTest);

} // namespace
