/*
 * Drives the sale's two customer dialogs, VenCli and V_Difere, through real key presses on shown
 * widgets over a seeded database. ClienteDialogTest seeds three customers and one open receivable.
 * It hands each dialog a SearchEnvironment and a ScriptedPrompter that records every message
 * shown. DiferenciadaTest adds the permission layer: it marks program 503 for authorization,
 * grants it to user 9, and builds shell::Permissions for a plain operator together with
 * FakeSupervisor, whose answer decides the supervisor step. Each test then checks fields, focus,
 * messages and the dialog result after every step.
 */
#include "sale/v_difere.h"
#include "sale/vencli.h"

#include "data/sessao.h"
#include "platform/prompter.h"
#include "shell/permissions.h"

#include "scriptedprompter.h"

#include "schemadbtest.h"
#include "widgettest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace pdv;
using namespace pdv::sale;
using pdv::test::child;
using pdv::test::SchemaDbTest;

namespace {

// The supervisor dialog as a test plays it: whoever it names identifies.
class FakeSupervisor final : public shell::SupervisorPrompt {
public:
    // Records each caption asked for, so tests can count supervisor prompts, then returns quem; an
    // empty quem plays the abandoned dialog.
    QString pedirSupervisor(const QString &legenda) override
    {
        legendas << legenda;
        return quem;
    }
    // The identity handed back to Permissions, set by each test before the lookup that triggers
    // the prompt.
    QString quem;
    QStringList legendas;
};

} // namespace

// The sale's customer dialogs, typed into as an operator types.
class ClienteDialogTest : public SchemaDbTest {
protected:
    // Returns early when the base setup skipped or failed, so no seed runs without a database.
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Roteador "N" keeps the dialog's saves on the fixture's local database.
        config.set(QStringLiteral("Roteador"), QStringLiteral("N"));
        // Customer 1 has an unfilled mask as CPF and limit 0; customer 2 has a real CPF, limit 100
        // and cost-price selling; customer 3 is inactive. Customer 2's open receivable of 250 puts
        // it over its limit.
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, CPF, Endereco, Fone, Inativo, Limite_Credito, "
                           "Vender_Preco_Custo) VALUES "
                           "(1, 'JOSÉ', '___.___.___-__', 'RUA A', '1111', 'N', 0, 'N'), "
                           "(2, 'MARIA', '111.444.777-35', 'RUA B', '2222', 'N', 100, 'S'), "
                           "(3, 'ANTIGO', '', '', '', 'S', 0, 'N')"));
        run(QStringLiteral(
            "INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Valor, Baixa) VALUES (1, 2, 250, 'N')"));
    }

    // Each dialog gets pointers to the fixture's database and config, so the fixture must outlive
    // every dialog built from this.
    search::SearchEnvironment env() { return search::SearchEnvironment{&db(), &config, {}, 1}; }

    data::Configuracao config;
    ScriptedPrompter prompter;
};

TEST_P(ClienteDialogTest, CpfFieldTakesDigitsDotsAndDashesOnly)
{
    VenCli w(env(), prompter);
    test::showActive(w);
    auto *cpf = child<QLineEdit>(&w, "txtCPF");
    cpf->setFocus();
    // Letters, the slash and the apostrophe are dropped as they are typed, leaving only the
    // digits, dots and dashes.
    QTest::keyClicks(cpf, QStringLiteral("12a.3-b/x'"));
    EXPECT_EQ(cpf->text(), QStringLiteral("12.3-"));
}

TEST_P(ClienteDialogTest, OptionFollowsTheNumberAndWrongNumbersAreSaidOnce)
{
    VenCli w(env(), prompter);
    test::showActive(w);
    auto *cpf = child<QLineEdit>(&w, "txtCPF");
    auto *nome = child<QLineEdit>(&w, "txtNome");
    auto *optCpf = child<QRadioButton>(&w, "optTipo_0");
    auto *optCnpj = child<QRadioButton>(&w, "optTipo_1");
    EXPECT_TRUE(optCpf->isChecked());

    // A valid CNPJ typed as digits: punctuated, and the CNPJ option chosen
    // as the name field is entered.
    cpf->setFocus();
    QTest::keyClicks(cpf, QStringLiteral("11222333000181"));
    QTest::keyClick(cpf, Qt::Key_Return);
    test::settle();
    // An empty prompter shows the number passed its check with no message at all.
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(cpf->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(nome->hasFocus());
    EXPECT_TRUE(optCnpj->isChecked());

    // A 14-character CPF: the CPF option.
    cpf->setFocus();
    cpf->selectAll();
    // Fourteen characters long like the CNPJ's digits, but punctuated as a CPF, so the length
    // alone does not choose the option; CPF is selected again.
    QTest::keyClicks(cpf, QStringLiteral("111.444.777-35"));
    QTest::keyClick(cpf, Qt::Key_Tab);
    test::settle();
    EXPECT_TRUE(nome->hasFocus());
    EXPECT_TRUE(optCpf->isChecked());

    // Too short: the option's own message; the field is emptied and keeps the focus.
    cpf->setFocus();
    cpf->selectAll();
    QTest::keyClicks(cpf, QStringLiteral("123"));
    // Tab runs the same check as Return, and the short number fails it.
    QTest::keyClick(cpf, Qt::Key_Tab);
    test::settle();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.at(0).text, QStringLiteral("CPF digitado errado!"));
    EXPECT_EQ(prompter.shown.at(0).icon, Icon::Critical);
    EXPECT_TRUE(cpf->text().isEmpty());
    EXPECT_TRUE(cpf->hasFocus());

    // Clicking the option puts the focus back into the emptied field, so the next keys go there.
    optCnpj->click();
    EXPECT_TRUE(cpf->hasFocus());
    QTest::keyClicks(cpf, QStringLiteral("4567"));
    QTest::keyClick(cpf, Qt::Key_Tab);
    test::settle();
    // One new message for this attempt, and its text follows the option now chosen.
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown.at(1).text, QStringLiteral("CNPJ digitado errado!"));

    // Eleven digits with a wrong check digit: one message, not two.
    prompter.clear();
    optCpf->click();
    QTest::keyClicks(cpf, QStringLiteral("111.444.777-36"));
    QTest::keyClick(cpf, Qt::Key_Tab);
    test::settle();
    // This text differs in case from the short-number message, which tells the check-digit path
    // apart; a single entry shows the two checks do not both fire.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("CPF Digitado Errado!")});
    EXPECT_TRUE(cpf->text().isEmpty());
}

TEST_P(ClienteDialogTest, CodeLookupFillsTheFieldsButNeverAnUnfilledMask)
{
    VenCli w(env(), prompter);
    test::showActive(w);
    auto *codigo = child<QLineEdit>(&w, "txtCliente");
    codigo->setFocus();
    // Return on the code field looks up customer 1.
    QTest::keyClicks(codigo, QStringLiteral("1"));
    QTest::keyClick(codigo, Qt::Key_Return);
    test::settle();
    EXPECT_EQ(child<QLineEdit>(&w, "txtNome")->text(), QStringLiteral("JOSÉ"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtEndereco")->text(), QStringLiteral("RUA A"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtFone")->text(), QStringLiteral("1111"));
    // The stored mask of underscores is not copied into the CPF field, which stays empty.
    EXPECT_TRUE(child<QLineEdit>(&w, "txtCPF")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(&w, "txtCPF")->hasFocus()); // no CPF: it is asked for

    // preencherCodigo runs the same lookup directly, without keys.
    w.preencherCodigo(2);
    EXPECT_EQ(child<QLineEdit>(&w, "txtCPF")->text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(w.dados().codigo, 2);

    // An unknown code empties code, name and CPF.
    w.preencherCodigo(77);
    // dados reflects the fields, so the failed lookup leaves code 0 and an empty name and CPF.
    EXPECT_EQ(w.dados().codigo, 0);
    EXPECT_TRUE(w.dados().nome.isEmpty());
    EXPECT_TRUE(w.dados().cpf.isEmpty());
}

TEST_P(ClienteDialogTest, SaveNeedsANameThenAddsTheCustomerAndHides)
{
    // Emptied so that the saved customer gets code 1.
    run(QStringLiteral("DELETE FROM Cliente"));
    VenCli w(env(), prompter);
    test::showActive(w);
    auto *cpf = child<QLineEdit>(&w, "txtCPF");
    auto *nome = child<QLineEdit>(&w, "txtNome");
    cpf->setFocus();
    QTest::keyClicks(cpf, QStringLiteral("11144477735"));
    // F5 saves; without a name it warns and moves the focus to the name field while the dialog
    // stays open.
    QTest::keyClick(cpf, Qt::Key_F5);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Informe o Nome do cliente!")});
    EXPECT_EQ(prompter.shown.last().icon, Icon::Warning);
    EXPECT_TRUE(nome->hasFocus());
    EXPECT_TRUE(w.isVisible());

    // The name field already has the focus; the apostrophe is stored as the program's replacement
    // character, as the last check shows.
    QTest::keyClicks(nome, QStringLiteral("ANA D'ÁVILA"));
    QTest::keyClick(nome, Qt::Key_F5);
    // A successful save hides the dialog with Accepted.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const DadosClienteCupom d = w.dados();
    EXPECT_EQ(d.codigo, 1); // the first customer of an empty table
    EXPECT_EQ(d.cpf, QStringLiteral("111.444.777-35"));
    auto stored = db().scalar(QStringLiteral("SELECT Nome FROM Cliente WHERE Codigo = 1"));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(data::textOf(*stored), QStringLiteral("ANA D\u2018ÁVILA"));
}

TEST_P(ClienteDialogTest, AFailedSaveKeepsTheWindowAndWhatWasTyped)
{
    // Customer 2 already has a code, so saving it runs an update, and only updates are made to
    // fail.
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QStringLiteral("UPDATE Cliente")))
            return QStringLiteral("sem espaço");
        return std::nullopt;
    });
    VenCli w(env(), prompter);
    test::showActive(w);
    w.preencherCodigo(2);
    // Space on the button clicks it.
    QTest::keyClick(child<QPushButton>(&w, "cmdGravar"), Qt::Key_Space);
    db().setFaultInjector({});
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("sem espaço")));
    // The fields keep what was filled in, so the operator can try again.
    EXPECT_EQ(w.dados().nome, QStringLiteral("MARIA"));
}

TEST_P(ClienteDialogTest, MenuForgetsTheCustomer)
{
    VenCli w(env(), prompter);
    test::showActive(w);
    w.preencherCodigo(2);
    // Escape rejects the dialog, and dados becomes empty, so no customer is carried into the sale.
    QTest::keyClick(child<QLineEdit>(&w, "txtNome"), Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(w.dados().vazio());
}

class DiferenciadaTest : public ClienteDialogTest {
protected:
    void SetUp() override
    {
        ClienteDialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Program 503 now requires authorization; the Autorizacao row gives the saving right to
        // user 9, the user the supervisor names in the granting test.
        run(QStringLiteral("UPDATE Programa SET Autorizar = 'X' WHERE Codigo = 503"));
        run(QStringLiteral("INSERT INTO Autorizacao (Programa, Sistema, Usuario, Gravar) VALUES (503, 2, 9, 1)"));
        // Operator 5 has no Autorizacao row here, so every check reaches the supervisor.
        sessao.operador = QStringLiteral("5"); // a plain operator without the right
        // Built in SetUp, after the database exists, from the fixture's session, prompter and
        // supervisor.
        permissoes = std::make_unique<shell::Permissions>(db(), sessao, prompter, supervisor);
    }

    std::function<bool(int)> autorizar()
    {
        // The dialog calls this with an operation code; the answer comes from Permissions, which
        // may ask FakeSupervisor.
        return [this](int op) { return permissoes->Verificar_Autorizacao(op); };
    }

    // Replaces whatever the field held, presses Return to run the lookup, and settles pending
    // events before the caller asserts.
    void typeCode(V_Difere &w, const QString &code)
    {
        auto *campo = child<QLineEdit>(&w, "txtCliente");
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, code);
        QTest::keyClick(campo, Qt::Key_Return);
        test::settle();
    }

    data::Sessao sessao;
    FakeSupervisor supervisor;
    std::unique_ptr<shell::Permissions> permissoes;
};

TEST_P(DiferenciadaTest, UnknownAndInactiveCustomersAreRefused)
{
    V_Difere w(env(), prompter, autorizar());
    test::showActive(w);
    // Code 77 is not registered, and customer 3 gets kInativo as a warning; both leave
    // codigoCliente at 0.
    typeCode(w, QStringLiteral("77"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Cliente não cadastrado !!!")});
    EXPECT_EQ(w.codigoCliente(), 0);
    typeCode(w, QStringLiteral("3"));
    EXPECT_EQ(prompter.lastText(), V_Difere::kInativo);
    EXPECT_EQ(prompter.shown.last().icon, Icon::Warning);
    EXPECT_EQ(w.codigoCliente(), 0);

    // OK with no customer chosen warns under the title "Aviso" and keeps the dialog open.
    QTest::keyClick(child<QPushButton>(&w, "cmdOK"), Qt::Key_Space);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Informe o Cliente !!!"));
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Aviso"));
    EXPECT_TRUE(w.isVisible());
}

TEST_P(DiferenciadaTest, OverTheLimitAPlainOperatorIsRefused)
{
    V_Difere w(env(), prompter, autorizar());
    test::showActive(w);
    // Customer 2 owes 250 against a limit of 100, so the lookup shows kLimite and asks the
    // supervisor once; the empty answer brings the refusal, and the customer is not taken.
    supervisor.quem = QString(); // the supervisor dialog abandoned
    typeCode(w, QStringLiteral("2"));
    EXPECT_EQ(prompter.texts(), (QStringList{V_Difere::kLimite, shell::Permissions::kSemAutorizacao}));
    EXPECT_EQ(supervisor.legendas.size(), 1);
    EXPECT_EQ(w.codigoCliente(), 0);
    EXPECT_FALSE(w.precoCusto()); // the lookup stopped before the price mode
}

TEST_P(DiferenciadaTest, OverTheLimitASupervisorGrantsAndCostPriceOutlivesCancel)
{
    V_Difere w(env(), prompter, autorizar());
    bool sinal = false;
    QObject::connect(&w, &V_Difere::precoCustoAlterado, [&](bool on) { sinal = on; });
    test::showActive(w);
    // The supervisor names user 9, who holds the right, so only the limit warning is shown and the
    // customer is taken.
    supervisor.quem = QStringLiteral("9");
    typeCode(w, QStringLiteral("2"));
    EXPECT_EQ(prompter.texts(), QStringList{V_Difere::kLimite});
    EXPECT_EQ(w.codigoCliente(), 2);
    EXPECT_EQ(child<QLabel>(&w, "lblCliente")->text(), QStringLiteral("MARIA"));
    // The label shows the 250 of open receivables with two decimals.
    EXPECT_EQ(child<QLabel>(&w, "lblSaldo_Devedor")->text(), QStringLiteral("250,00"));
    EXPECT_EQ(w.endereco(), QStringLiteral("RUA B"));
    EXPECT_EQ(w.fone(), QStringLiteral("2222"));
    EXPECT_TRUE(w.precoCusto());
    // precoCustoAlterado was emitted with true, because customer 2 sells at cost.
    EXPECT_TRUE(sinal);

    // Escape cancels with the tag "Cancelou", yet the cost-price mode set by the lookup stays on.
    QTest::keyClick(child<QLineEdit>(&w, "txtCliente"), Qt::Key_Escape);
    EXPECT_TRUE(w.cancelou());
    EXPECT_EQ(w.tag(), QStringLiteral("Cancelou"));
    EXPECT_TRUE(w.precoCusto());
}

TEST_P(DiferenciadaTest, OkConfirmsTheCustomer)
{
    // With the limit at 0 the 250 owed raises no message, so no limit check applies.
    run(QStringLiteral("UPDATE Cliente SET Limite_Credito = 0 WHERE Codigo = 2"));
    V_Difere w(env(), prompter, autorizar());
    test::showActive(w);
    typeCode(w, QStringLiteral("2"));
    EXPECT_TRUE(prompter.shown.isEmpty());
    QTest::keyClick(child<QPushButton>(&w, "cmdOK"), Qt::Key_Space);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Accepted leaves the tag empty, unlike the cancel path.
    EXPECT_EQ(w.tag(), QString());
    EXPECT_EQ(w.codigoCliente(), 2);
}

// DiferenciadaTest runs with its parent's seed plus its own permission rows.
PDV_DB_TEST_SUITE(ClienteDialogTest);
PDV_DB_TEST_SUITE(DiferenciadaTest);
