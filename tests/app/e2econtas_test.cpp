// A customer's accounts from the program's own menus, on SQLite and
// PostgreSQL: loyalty points spent on the payment screen of a sale (F3)
// come off her balance once, and Shift+F4 opens the collection screen.

#include "contas/c_fideli.h"
#include "contas/c_recebi.h"

#include "e2etest.h"

#include <QLineEdit>

using namespace pdv;
using pdv::test::girarAte;
using pdv::test::teclar;

namespace {

class ContasE2e : public pdv::test::VendaE2eTest {};

TEST_P(ContasE2e, PontosResgatadosNaVendaBaixamOSaldoUmaVez)
{
    terminalMatricial();
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Pontos_Fidelidade) VALUES (55, 'MARIA', 250)"));
    run(QStringLiteral(
        "INSERT INTO Configuracao_Ponto (Tipo_Ponto, Qtde_1Ponto, Valor_Real_Ponto) VALUES ('V', 10, 0.05)"));
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    registrar(QStringLiteral("123")); // 10,00

    QString desconto;
    test::quandoModal(QStringLiteral("Pagto2"), [&](QWidget *pagto) {
        test::quandoModal(QStringLiteral("C_Fideli"), [](QWidget *j) {
            test::digitarCampo(j, "txtCliente", QStringLiteral("55"));
            teclar(Qt::Key_Return);
            test::digitarCampo(j, "txtPontos", QStringLiteral("100"));
            teclar(Qt::Key_F5);
        });
        teclar(Qt::Key_F3);
        desconto = pagto->findChild<QLineEdit *>(QStringLiteral("txtDescontoR"))->text();
        test::digitarCampo(pagto, "txtDinheiro", QStringLiteral("5"));
        teclar(Qt::Key_F5);
    });
    teclar(Qt::Key_F5);
    ASSERT_TRUE(girarAte([this] { return contar(QStringLiteral("SELECT COUNT(*) FROM Venda")) == 1; }, 10000))
        << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(desconto, QStringLiteral("5,00"));
    // 250 - 100 spent + 0,5 earned on the 5,00 paid.
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Pontos_Fidelidade FROM Cliente WHERE Codigo = 55")), 150.5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Ponto")), 1);

    // The collection screen from its shortcut.
    teclar(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_TRUE(girarAte([this] { return janela->findChild<contas::C_Recebi *>() != nullptr; }, 5000))
        << prompter.texts().join(" | ").toStdString();
}

} // namespace

PDV_DB_TEST_SUITE(ContasE2e);
