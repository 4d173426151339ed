/*
 * Tests Permissions and SupervisorDialog. Permissions registers menu entries in the Programa table
 * and uses Programa and Autorizacao rows to decide which entries and protected operations the
 * logged-in operator may use. SupervisorDialog lets a supervisor approve such an operation. Each
 * check builds a new Permissions from the fixture's database, session, prompter and scripted
 * supervisor, so a session change made by logado() applies to the next call. The scripted
 * supervisor records the captions it is asked with and answers from respostas, and refusals are
 * reported through the prompter.
 */
#include "shell/permissions.h"
#include "shell/supervisordialog.h"

#include "shelltest.h"

#include <QLineEdit>
#include <QTest>

using namespace pdv;
using namespace pdv::shell;

class PermissionsTest : public pdv::test::ShellTest {
protected:
    // A new object is built for each call so it reads the current session. supervisor is the
    // fixture's scripted one unless a test swaps ctx.supervisor.
    Permissions permissoes() { return Permissions(db(), sessao, prompter, supervisor); }
    // Logs in operator codigo, keeping the text and numeric forms of the session operator in step.
    void logado(qint64 codigo)
    {
        sessao.operador = QString::number(codigo);
        sessao.operadorNumero = codigo;
    }
    // Returns the code of the Sistema 2 program with this name, or -1 when there is none or the
    // query fails.
    qint64 codigoDe(const QString &nome)
    {
        auto v = db().scalar(QStringLiteral("SELECT Codigo FROM Programa WHERE Nome = ? AND Sistema = 2"), {nome});
        return v.ok() && v->isValid() ? v->toLongLong() : -1;
    }
};

// Registration starts from an empty range below 500. Entries get codes 1 to 4 in list order, the
// mnu prefix is dropped from the name, and the description loses its & mark. Sair is not
// registered.
TEST_P(PermissionsTest, UnknownEntriesAreRegisteredBelow500WithTheirType)
{
    logado(1);
    run(QStringLiteral("DELETE FROM Programa WHERE Codigo < 500"));
    const QList<EntradaMenu> entradas = {
        {QStringLiteral("mnuVenda"), QStringLiteral("Venda")},
        {QStringLiteral("mnuR_Cupom"), QStringLiteral("Reimprimir Cupom")},
        {QStringLiteral("mnuC_Recebi"), QStringLiteral("Recebimento de Cliente")},
        {QStringLiteral("mnu_Config2"), QStringLiteral("&Configurações")},
        {QStringLiteral("Sair"), QStringLiteral("Sair")}, // not a program
    };
    const auto liberadas = permissoes().Liberar_Menus(entradas);
    // Liberar_Menus returns only entries whose program is restricted, so it returns nothing while
    // no program is restricted.
    EXPECT_TRUE(liberadas.isEmpty()); // nothing restricted yet

    EXPECT_EQ(codigoDe(QStringLiteral("Venda")), 1);
    EXPECT_EQ(codigoDe(QStringLiteral("R_Cupom")), 2);
    EXPECT_EQ(codigoDe(QStringLiteral("C_Recebi")), 3);
    EXPECT_EQ(codigoDe(QStringLiteral("_Config2")), 4);
    EXPECT_EQ(codigoDe(QStringLiteral("Sair")), -1);
    auto rows = db().select(
        QStringLiteral("SELECT Nome, Descricao, Tipo, Autorizar FROM Programa WHERE Codigo < 500 ORDER BY Codigo"));
    ASSERT_TRUE(rows.ok());
    QStringList vistos;
    while (rows->next())
        vistos << rows->text(0) + QLatin1Char('|') + rows->text(1) + QLatin1Char('|') + rows->text(2) + QLatin1Char('|')
                + rows->text(3);
    // Tipo is the single letter before an underscore (R_Cupom gives R, C_Recebi gives C). It is
    // empty for Venda and _Config2. Autorizar starts empty.
    EXPECT_EQ(vistos,
              (QStringList{QStringLiteral("Venda|Venda||"), QStringLiteral("R_Cupom|Reimprimir Cupom|R|"),
                           QStringLiteral("C_Recebi|Recebimento de Cliente|C|"),
                           QStringLiteral("_Config2|Configurações||")}));

    // A second start registers nothing again; a missing type is set for this system only.
    run(QStringLiteral("UPDATE Programa SET Tipo = NULL WHERE Nome = 'R_Cupom'"));
    // A Sistema 1 row with the same name checks that the type repair touches only Sistema 2 rows.
    run(QStringLiteral("INSERT INTO Programa (Codigo, Descricao, Nome, Autorizar, Sistema, Tipo) VALUES (900, 'outro', "
                       "'R_Cupom', '', 1, NULL)"));
    (void)permissoes().Liberar_Menus(entradas);
    // There are still four rows: existing entries are matched, not inserted again.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Programa WHERE Codigo < 500"))->toInt(), 4);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Tipo FROM Programa WHERE Nome = 'R_Cupom' AND Sistema = 2"))->toString(),
        QStringLiteral("R"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Tipo FROM Programa WHERE Codigo = 900"))->isNull());
}

// A restricted entry appears in the returned map: true for an operator with an Autorizacao row,
// false for one without. Unrestricted entries such as mnuVenda are left out.
TEST_P(PermissionsTest, RestrictedEntriesOnlyForAuthorisedOperators)
{
    const QList<EntradaMenu> entradas = {{QStringLiteral("mnuVenda"), QStringLiteral("Venda")},
                                         {QStringLiteral("mnuC_Troca"), QStringLiteral("Troca de Mercadoria")}};
    logado(1);
    (void)permissoes().Liberar_Menus(entradas);
    const qint64 troca = codigoDe(QStringLiteral("C_Troca"));
    restringir(troca);
    autorizar(troca, 1, 1);

    auto liberadas = permissoes().Liberar_Menus(entradas);
    // value() defaults to the opposite of the expected answer, so a missing key fails the check.
    EXPECT_EQ(liberadas.value(QStringLiteral("mnuC_Troca"), false), true);
    EXPECT_FALSE(liberadas.contains(QStringLiteral("mnuVenda")));

    logado(2);
    liberadas = permissoes().Liberar_Menus(entradas);
    EXPECT_EQ(liberadas.value(QStringLiteral("mnuC_Troca"), true), false);

    // The maintenance login leaves every entry as it is.
    sessao.manutencao = true;
    sessao.operador = QStringLiteral("0");
    sessao.operadorNumero = 0;
    EXPECT_TRUE(permissoes().Liberar_Menus(entradas).isEmpty());
}

// Verificar_Autorizacao passes at once when the operation is not restricted or the operator holds
// the full right. Otherwise it asks a supervisor. The table walks each branch for operation 505.
TEST_P(PermissionsTest, ProtectedOperationBranches)
{
    // Operation 505 (discount) is open until the back office restricts it.
    logado(2);
    EXPECT_TRUE(permissoes().Verificar_Autorizacao(505));
    EXPECT_TRUE(supervisor.legendas.isEmpty());

    // Operator 1 has Gravar 1 on Sistema 2, operator 3 has Gravar 0, and operator 4 has Gravar 1
    // but on Sistema 1 (the fourth argument).
    restringir(505);
    autorizar(505, 1, 1); // supervisor with the right
    autorizar(505, 3, 0); // may see only
    autorizar(505, 4, 1, 1); // the right, but of another system

    struct Caso {
        qint64 operador;
        QString supervisor;
        bool resultado;
        bool perguntou;
    };
    const Caso casos[] = {
        {1, QString(), true, false}, // own full right: no dialog
        {2, QStringLiteral("1"), true, true}, // no row: a supervisor with the right
        {2, QString(), false, true}, // dialog abandoned
        {2, QStringLiteral("3"), false, true}, // supervisor who may only see
        {3, QStringLiteral("1"), true, true}, // row with Gravar 0: supervisor of this system
        {3, QStringLiteral("4"), false, true}, // ... a right of another system does not count
        {2, QStringLiteral("4"), true, true}, // no row: any system's right counts
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.operador << " / " << c.supervisor.toStdString());
        logado(c.operador);
        // Each case starts with no messages and no recorded captions, and the supervisor answers
        // with the given code. An empty answer is the abandoned-dialog case.
        prompter.clear();
        supervisor.legendas.clear();
        supervisor.respostas = {c.supervisor};
        EXPECT_EQ(permissoes().Verificar_Autorizacao(505), c.resultado);
        EXPECT_EQ(!supervisor.legendas.isEmpty(), c.perguntou);
        if (c.perguntou) {
            EXPECT_EQ(supervisor.legendas.value(0), QStringLiteral("Permitir Desconto"));
        }
        // When no dialog was shown, the right side is the session value itself, so only the cases
        // that asked a supervisor are really compared.
        EXPECT_EQ(sessao.supervisor, c.perguntou ? c.supervisor : sessao.supervisor);
        if (c.resultado) {
            EXPECT_TRUE(prompter.shown.isEmpty());
        } else {
            // Each refusal shows exactly one warning, with the shared kSemAutorizacao text.
            ASSERT_EQ(prompter.shown.size(), 1);
            EXPECT_EQ(prompter.shown[0].text, Permissions::kSemAutorizacao);
            EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Aviso"));
            EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
        }
    }
}

// Drives the real SupervisorDialog through ctx.Verificar_Autorizacao for operation 502. GERENTE
// holds the right; ANTIGO holds it too but is marked dismissed.
TEST_P(PermissionsTest, SupervisorDialogApprovesAndRefusesADismissedSupervisor)
{
    addUser(1, QStringLiteral("GERENTE"), QStringLiteral("246810"));
    addUser(5, QStringLiteral("ANTIGO"), QStringLiteral("135791"), true);
    restringir(502);
    autorizar(502, 1, 1);
    autorizar(502, 5, 1);
    logado(2);

    SupervisorDialog dialogo(ctx);
    // The real dialog replaces the fixture's scripted supervisor for this test. The scripted one
    // is put back at the end, before the local dialog is destroyed.
    ctx.supervisor = &dialogo;

    // A supervisor with the right types abbreviation (any case) and password.
    pdv::test::quandoModal([](QWidget *w) {
        auto *d = qobject_cast<SupervisorDialog *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Cancelar Venda"));
        QTest::keyClicks(d->campoOperador(), QStringLiteral("gerente"));
        d->campoSenha()->setFocus();
        QTest::keyClicks(d->campoSenha(), QStringLiteral("246810"));
    });
    // Approval stores the supervisor's code, 1, in the session and shows no message.
    EXPECT_TRUE(ctx.Verificar_Autorizacao(502));
    EXPECT_EQ(sessao.supervisor, QStringLiteral("1"));
    EXPECT_TRUE(prompter.shown.isEmpty());

    // A dismissed supervisor is refused like a wrong password; then Escape.
    pdv::test::quandoModal([this](QWidget *w) {
        auto *d = qobject_cast<SupervisorDialog *>(w);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->campoOperador(), QStringLiteral("ANTIGO"));
        d->campoSenha()->setFocus();
        QTest::keyClicks(d->campoSenha(), QStringLiteral("135791"));
        // A dismissed user gets the kNaoCadastrado message. The password field is cleared and the
        // dialog stays open for another try.
        EXPECT_EQ(prompter.lastText(), SupervisorDialog::kNaoCadastrado);
        EXPECT_TRUE(d->campoSenha()->text().isEmpty());
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d->campoSenha(), Qt::Key_Escape);
    });
    // Escape abandons the dialog, so the operation is refused, the session supervisor is cleared,
    // and kSemAutorizacao is shown.
    EXPECT_FALSE(ctx.Verificar_Autorizacao(502));
    EXPECT_EQ(sessao.supervisor, QString());
    EXPECT_EQ(prompter.lastText(), Permissions::kSemAutorizacao);
    ctx.supervisor = &supervisor;
}

// A password typed before any operator brings a warning and sends focus back to the operator
// field. F1 there opens the dialog's help page through ctx.abrirArquivo.
TEST_P(PermissionsTest, SupervisorDialogAsksForTheOperatorAndOpensItsHelpPage)
{
    SupervisorDialog d(ctx);
    d.show();
    QApplication::setActiveWindow(&d);
    d.campoSenha()->setFocus();
    QTest::keyClicks(d.campoSenha(), QStringLiteral("123456"));
    EXPECT_EQ(prompter.lastText(), SupervisorDialog::kInformeOperador);
    EXPECT_EQ(prompter.shown.last().icon, Icon::Warning);
    EXPECT_TRUE(d.campoOperador()->hasFocus());
    QTest::keyClick(d.campoOperador(), Qt::Key_F1);
    ASSERT_EQ(arquivosAbertos.size(), 1);
    EXPECT_TRUE(arquivosAbertos[0].endsWith(QStringLiteral("Help/I_Senha.htm")));
    d.close();
}

PDV_DB_TEST_SUITE(PermissionsTest);
