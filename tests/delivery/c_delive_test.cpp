/*
 * Drives the delivery screen C_Delive against a database that SetUp fills with one city, a
 * customer owing a receivable, two products, and one kept and one cancelled sale. abrir builds the
 * screen with the caller-id device given as a path (empty for none) and a sell callback that only
 * records what it was asked to sell. hooks.caixaAberto reports the register open or closed through
 * the caixa field. Tests type into named child widgets, call the screen's actions directly and
 * check labels, the prompter's messages and database rows.
 */
#include "delivery/c_delive.h"

#include "shell/terminaltest.h"

#include "pty.h"
#include "widgettest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace pdv;
using namespace pdv::delivery;
using pdv::test::child;

// The delivery screen with the caller id played on a pseudo-terminal.
class DeliveryTest : public pdv::test::TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // DDD_Bina is the area code put in front of short caller-id numbers; the first test
        // expects 16 before a nine-digit one.
        sessao.config.set(QStringLiteral("DDD_Bina"), QStringLiteral("16"));
        sessao.config.set(QStringLiteral("Velocidade_Bina"), QStringLiteral("9600"));
        // New customers saved from the screen record this operator number, checked as 7 below.
        sessao.operadorNumero = 7;
        run(QStringLiteral("INSERT INTO Cidade (Codigo, Cidade, Estado) VALUES (355030, 'SAO PAULO', 'SP')"));
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Tipo, Nome, Fone, Endereco, Bairro, Cidade, CPF,"
                           " Valor_Credito, Classe, Pontos_Fidelidade, Data_Cadastro) VALUES"
                           " (12, 'F', 'MARIA SILVA', '(11)3333-4444', 'RUA A, 10', 'CENTRO', 355030,"
                           " '123.456.789-09', 15.5, 'A', 120, ?)"),
            {QDate(2020, 5, 4)});
        run(QStringLiteral(
            "INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Valor, Baixa) VALUES (1, 12, 50, 'N')"));
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome) VALUES (1, 'PIZZA GRANDE'), (2, 'REFRIGERANTE')"));
        // Sale 1101 is cancelled, so only the two items of 1100 show in the history.
        run(QStringLiteral("INSERT INTO Venda (Codigo, Data, Cliente, Cancelada) VALUES (1100, ?, 12, 'N'),"
                           " (1101, ?, 12, 'S')"),
            {QDateTime(QDate(2026, 3, 1), QTime(20, 0)), QDateTime(QDate(2026, 3, 2), QTime(20, 0))});
        run(QStringLiteral("INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario, Valor_Total)"
                           " VALUES (1100, 1, 1, 1, 45, 45), (1100, 2, 2, 2, 8, 16), (1101, 1, 1, 1, 45, 45)"));
        // caixa is read at each call, so a test closes the register by setting it to 0.
        hooks.caixaAberto = [this](shell::AppContext &) { return caixa; };
    }

    void TearDown() override
    {
        // The screen may already be deleted; QPointer then gives null, and deleting null does
        // nothing.
        delete tela.data();
        TerminalTest::TearDown();
    }

    C_Delive &abrir(const QString &porta)
    {
        ServicosDelivery s;
        s.dispositivoBina = porta;
        s.vender = [this](qint64 codigo, const QString &nome) {
            vendido = QStringLiteral("%1 %2").arg(codigo).arg(nome);
            return true;
        };
        tela = new C_Delive(ctx, s);
        pdv::test::showActive(*tela);
        return *tela;
    }

    QString texto(const char *nome) { return child<QLineEdit>(tela, nome)->text(); }
    QString rotulo(const char *nome) { return child<QLabel>(tela, nome)->text(); }
    qint64 contar(const QString &sql)
    {
        auto v = db().scalar(sql);
        EXPECT_TRUE(v.ok());
        // -1 marks a failed query, which the EXPECT above has already reported.
        return v ? v->toLongLong() : -1;
    }

    QPointer<C_Delive> tela;
    qint64 caixa = 1;
    QString vendido;
};

// A call comes in: the "RING" lines pass, the number finds the customer,
// shown with the debt, credit, class, points and the history of what was
// not cancelled. A garbled line with SQL in it clears the screen and
// finds no one; a number of no customer starts a new record, saved with
// the next code and the phone as shown.
TEST_P(DeliveryTest, ACallerIdNumberBringsTheCustomerUp)
{
    pdv::test::PseudoTerminal bina;
    ASSERT_TRUE(bina.ok());
    C_Delive &t = abrir(bina.slavePath());
    ASSERT_TRUE(t.bina().aberta());

    ASSERT_TRUE(bina.write("RING\r\nRING\r\n01133334444\r\n"));
    // The device is read as bytes arrive, so the test waits up to five seconds for the name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return texto("txtNome") == QLatin1String("MARIA SILVA"); }, 5000))
        << texto("txtNome").toStdString();
    EXPECT_EQ(rotulo("lblBina"), QStringLiteral("Via Bina"));
    EXPECT_EQ(texto("txtCodigo"), QStringLiteral("12"));
    EXPECT_EQ(texto("txtFone"), QStringLiteral("(11)3333-4444"));
    EXPECT_EQ(rotulo("lblSaldo"), QStringLiteral("50,00"));
    EXPECT_EQ(rotulo("lblCredito"), QStringLiteral("15,50"));
    EXPECT_EQ(rotulo("lblClasse"), QStringLiteral("A"));
    EXPECT_EQ(rotulo("lblPontos"), QStringLiteral("120"));
    EXPECT_EQ(rotulo("lblCidade"), QStringLiteral("SAO PAULO - SP"));
    EXPECT_EQ(rotulo("lblData_Cadastro"), QStringLiteral("04/05/2020"));
    EXPECT_EQ(texto("txtCPF"), QStringLiteral("123.456.789-09"));
    auto *historico = child<QTableWidget>(tela, "Sp");
    ASSERT_EQ(historico->rowCount(), 2);
    EXPECT_EQ(historico->item(0, 0)->text(), QStringLiteral("1100"));
    EXPECT_EQ(historico->item(0, 2)->text(), QStringLiteral("PIZZA GRANDE"));
    // The sale code shows only on a sale's first item, so the second row's first cell is empty;
    // its sixth column is the item total 2 x 8 = 16.
    EXPECT_EQ(historico->item(1, 0)->text(), QString());
    EXPECT_EQ(historico->item(1, 5)->text(), QStringLiteral("16,00"));
    // A found customer is shown read-only while selling is enabled.
    EXPECT_FALSE(child<QLineEdit>(tela, "txtNome")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(tela, "cmdVender")->isEnabled());

    const qint64 clientes = contar(QStringLiteral("SELECT COUNT(*) FROM Cliente"));
    // The line holds a quote and a DELETE statement; the screen clears and the customer count
    // stays the same.
    ASSERT_TRUE(bina.write("x'; DELETE FROM Cliente; --\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return texto("txtNome").isEmpty(); }, 5000));
    EXPECT_EQ(texto("txtCodigo"), QString());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cliente")), clientes);

    // The nine-digit number gets area code 16; no customer has that phone, so a new record opens
    // with the name editable.
    ASSERT_TRUE(bina.write("033332222\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return texto("txtFone") == QLatin1String("(16)3333-2222"); }, 5000));
    EXPECT_EQ(texto("txtCodigo"), QString());
    EXPECT_TRUE(child<QLineEdit>(tela, "txtNome")->isEnabled());
    child<QLineEdit>(tela, "txtNome")->setText(QStringLiteral("JOAO D'AVILA"));
    child<QLineEdit>(tela, "txtEndereco")->setText(QStringLiteral("RUA B, 20"));
    t.gravar();
    // The new code is 13, one past customer 12.
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Código do Cliente: 13 Cadastrado com sucesso!"));
    auto novo = db().select(QStringLiteral("SELECT Nome, Fone, Tipo, Usuario, Inativo FROM Cliente WHERE Codigo = 13"));
    ASSERT_TRUE(novo.ok());
    ASSERT_TRUE(novo->next());
    // The apostrophe in the name is stored as the typographic quote U+2018.
    EXPECT_EQ(novo->text(0), QStringLiteral("JOAO D\u2018AVILA"));
    EXPECT_EQ(novo->text(1), QStringLiteral("(16)3333-2222"));
    EXPECT_EQ(novo->text(2), QStringLiteral("F"));
    EXPECT_EQ(novo->integer(3), 7);
    EXPECT_EQ(novo->text(4), QStringLiteral("N"));

    // The same line again is the same call: nothing is looked up again.
    t.alterar();
    child<QLineEdit>(tela, "txtBairro")->setText(QStringLiteral("VILA NOVA"));
    ASSERT_TRUE(bina.write("033332222\r\n"));
    // A fixed wait, since the check is that nothing changes: the neighbourhood being edited keeps
    // what was typed.
    QTest::qWait(200);
    EXPECT_EQ(texto("txtBairro"), QStringLiteral("VILA NOVA"));
}

// A customer with an open receivable stays; another is deleted only on
// Yes, with its guarantors and dependants, and the deletion recorded.
// "&Vender" needs the register open.
TEST_P(DeliveryTest, DeletingAndSellingFollowTheShopsRules)
{
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Tipo, Nome) VALUES (20, 'J', 'PADARIA BOM PAO')"));
    run(QStringLiteral("INSERT INTO Avalista (Codigo_Cliente, Nome) VALUES (20, 'FIADOR')"));
    run(QStringLiteral("INSERT INTO Dependentes (Cliente, Nome) VALUES (20, 'FILHO')"));
    C_Delive &t = abrir(QString());

    child<QLineEdit>(tela, "txtCodigo")->setText(QStringLiteral("12"));
    t.procurarCodigo();
    // Customer 12 has an open receivable, so deletion is refused with kNaoExcluir and the row
    // stays.
    t.excluir();
    EXPECT_EQ(prompter.lastText(), kNaoExcluir);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cliente WHERE Codigo = 12")), 1);

    caixa = 0;
    // With the register closed the sell callback is never reached; once open it receives the code
    // and name.
    t.vender();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Abra o Caixa !!!"));
    EXPECT_TRUE(vendido.isEmpty());
    caixa = 1;
    t.vender();
    EXPECT_EQ(vendido, QStringLiteral("12 MARIA SILVA"));

    delete tela.data();
    tela = new C_Delive(ctx, {});
    pdv::test::showActive(*tela);
    child<QLineEdit>(tela, "txtCodigo")->setText(QStringLiteral("20"));
    tela->procurarCodigo();
    EXPECT_TRUE(child<QRadioButton>(tela, "optJuridico")->isChecked());
    // The confirmation is answered No, so nothing is deleted and no deletion is recorded.
    prompter.answers = {Answer::No};
    tela->excluir();
    EXPECT_EQ(prompter.shown.last().text, QStringLiteral("Excluir Cliente: 20"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cliente WHERE Codigo = 20")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Registros_Excluidos")), 0);
    prompter.answers = {Answer::Yes};
    // On Yes the customer, its guarantor and its dependant go, and one Registros_Excluidos row
    // records it.
    tela->excluir();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cliente WHERE Codigo = 20")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Avalista")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Dependentes")), 0);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Registros_Excluidos WHERE Tabela = 'Cliente' AND Codigo = 20")), 1);
}

PDV_DB_TEST_SUITE(DeliveryTest);

// A router terminal reads the debt in the back office; when that is out of
// reach the operator is told, the debt shows 0 and the customer still shows.
TEST_P(DeliveryTest, ARouterTerminalReadsTheDebtInTheBackOffice)
{
    // Roteador=S makes the debt come from ctx.servidor, here first the test database itself, so
    // the debt shows with no message.
    sessao.config.set(QStringLiteral("Roteador"), QStringLiteral("S"));
    ctx.servidor = config();
    C_Delive &t = abrir(QString());
    child<QLineEdit>(tela, "txtCodigo")->setText(QStringLiteral("12"));
    t.procurarCodigo();
    EXPECT_EQ(rotulo("lblSaldo"), QStringLiteral("50,00"));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();

    // The server now points at a location the test never created: one kServidorSemSaldo message, a
    // debt of 0,00, and the name still fills in.
    ctx.servidor = data::DbConfig::fromLocation(tempPath(QStringLiteral("longe/nada.db")));
    child<QLineEdit>(tela, "txtCodigo")->setText(QStringLiteral("12"));
    t.procurarCodigo();
    EXPECT_EQ(prompter.texts(), QStringList{kServidorSemSaldo});
    EXPECT_EQ(rotulo("lblSaldo"), QStringLiteral("0,00"));
    EXPECT_EQ(texto("txtNome"), QStringLiteral("MARIA SILVA"));
}
