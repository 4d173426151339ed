/*
 * Tests the login window and the authentication behind it: typing an abbreviation and a six-digit
 * password logs in as soon as the sixth digit arrives and fills the session, while wrong, unknown
 * or dismissed users get one prompt and a cleared password field. A maintenance login needs a
 * stored secret plus the code derived from it for the current day. FreioSenhas slows repeated
 * wrong tries with doubling waits up to a limit, recorded by a RecordingWaiter. SetUp adds one
 * active user and one dismissed user.
 */
#include "data/passwords.h"
#include "shell/freiosenhas.h"
#include "shell/login.h"
#include "shell/loginwindow.h"

#include "recordingwaiter.h"
#include "shelltest.h"

#include <QLineEdit>
#include <QTest>

using namespace pdv;
using namespace pdv::shell;

class LoginTest : public pdv::test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(7, QStringLiteral("ANA"), QStringLiteral("123456"));
        addUser(8, QStringLiteral("JOAO"), QStringLiteral("654321"), true);
    }

    // Opens the window with focus in the operator field, where typing and keys are sent.
    std::unique_ptr<LoginWindow> abrir()
    {
        auto w = std::make_unique<LoginWindow>(ctx);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->campoOperador()->setFocus();
        return w;
    }
};

TEST_P(LoginTest, RightPasswordLogsInOnTheSixthDigit)
{
    auto w = abrir();
    QTest::keyClicks(w->campoOperador(), QStringLiteral("ana"));
    EXPECT_EQ(w->campoOperador()->text(), QStringLiteral("ANA")); // upper-cased as typed
    QTest::keyClick(w->campoOperador(), Qt::Key_Return);
    EXPECT_TRUE(w->campoSenha()->hasFocus());
    // Five digits neither accept nor refuse; the sixth alone triggers the check, with no Enter
    // needed.
    QTest::keyClicks(w->campoSenha(), QStringLiteral("12345"));
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClicks(w->campoSenha(), QStringLiteral("6"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sessao.operador, QStringLiteral("7"));
    EXPECT_EQ(sessao.operadorNumero, 7);
    EXPECT_EQ(sessao.abreviacao, QStringLiteral("ANA"));
    EXPECT_FALSE(sessao.manutencao);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_P(LoginTest, WrongPasswordAndDismissedUserAreRefused)
{
    struct Caso {
        const char *operador;
        const char *senha;
        QString mensagem;
        Icon icone;
    };
    // Each case expects exactly one prompt, a cleared password, focus back on the operator field
    // and no session change. A dismissed user is told so only when the password matches, and an
    // abbreviation containing quotes is refused like any unknown name.
    const Caso casos[] = {
        {"ANA", "111111", kSenhaErrada, Icon::Critical},
        {"NINGUEM", "123456", kSenhaErrada, Icon::Critical},
        {"JOAO", "654321", kUsuarioDemitido, Icon::Information}, // right password, dismissed
        {"X' OR '1'='1", "123456", kSenhaErrada, Icon::Critical},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.operador);
        prompter.clear();
        auto w = abrir();
        w->campoOperador()->setText(QString::fromUtf8(c.operador));
        w->campoSenha()->setFocus();
        QTest::keyClicks(w->campoSenha(), QString::fromUtf8(c.senha));
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, c.mensagem);
        EXPECT_EQ(prompter.shown[0].icon, c.icone);
        EXPECT_TRUE(w->campoSenha()->text().isEmpty());
        EXPECT_TRUE(w->campoOperador()->hasFocus());
        EXPECT_NE(w->result(), QDialog::Accepted);
        EXPECT_EQ(sessao.abreviacao, QString());
    }
}

// An operator the back office registered, with the password in its own
// encoding, logs in; a wrong password is refused; the stored text is left
// alone.
TEST_P(LoginTest, AnOperatorWhosePasswordTheBackOfficeEncodedLogsIn)
{
    // The password is stored in the back office's encoding, so the login must encode the typed
    // digits the same way to match.
    const QString codificada = data::Codificar_Senha(QStringLiteral("123450"), data::passwordOffsets());
    run(QStringLiteral(
            "INSERT INTO Usuario (Codigo, Abreviacao, Senha, Nome, Demitido) VALUES (9, 'BIA', ?, 'BIA', 'N')"),
        {codificada});
    // Each wrong password differs from the right one in a single digit, first or last.
    for (const char *errada : {"123451", "023450"}) {
        prompter.clear();
        auto w = abrir();
        w->campoOperador()->setText(QStringLiteral("BIA"));
        w->campoSenha()->setFocus();
        QTest::keyClicks(w->campoSenha(), QString::fromLatin1(errada));
        EXPECT_NE(w->result(), QDialog::Accepted) << errada;
        EXPECT_EQ(prompter.texts(), QStringList{kSenhaErrada}) << errada;
    }
    auto w = abrir();
    w->campoOperador()->setText(QStringLiteral("BIA"));
    w->campoSenha()->setFocus();
    QTest::keyClicks(w->campoSenha(), QStringLiteral("123450"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(sessao.operadorNumero, 9);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Senha FROM Usuario WHERE Codigo = 9")).valueOr({}).toString(),
              codificada);
}

TEST(FreioSenhas, EachWrongTryDoublesTheNextWaitUpToTheLimit)
{
    RecordingWaiter espera;
    // The loop calls antesDeConferir eight times: the first waits nothing since no error is
    // counted yet. After n errors the wait is 1000·2^(n−1), so the sixth and seventh waits (32000
    // and 64000) are capped at 30000, giving seven recorded waits.
    FreioSenhas freio(espera, 1000, 30000);
    for (int i = 0; i < 8; ++i) {
        freio.antesDeConferir();
        freio.errou();
    }
    EXPECT_EQ(espera.waits, (QList<int>{1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    freio.acertou();
    EXPECT_EQ(freio.esperaMs(), 0);
}

// Wrong passwords and maintenance codes typed in the login window slow the
// next try down; the wait is the program's (no test sleeps), and a right
// login starts the count over.
TEST_P(LoginTest, WrongTriesSlowTheNextOnesDown)
{
    RecordingWaiter espera;
    FreioSenhas freio(espera);
    // The window uses the brake through the context; it is reset at the end because the local
    // brake is destroyed with the test.
    ctx.freio = &freio;
    settings->setValue(QStringLiteral("Chave_Manutencao"), QStringLiteral("segredo da loja"));
    const QString codigo = data::maintenanceCode(QStringLiteral("segredo da loja"), clock.today());
    // Picks a six-digit code that cannot be the day's real one, so the maintenance try is surely
    // wrong.
    const QString errado = codigo == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    const auto tentar = [this](const QString &operador, const QString &senha) {
        auto w = abrir();
        w->campoOperador()->setText(operador);
        w->campoSenha()->setFocus();
        QTest::keyClicks(w->campoSenha(), senha);
        return w->result() == QDialog::Accepted;
    };
    EXPECT_FALSE(tentar(QStringLiteral("ANA"), QStringLiteral("111111")));
    EXPECT_FALSE(tentar(QStringLiteral("ZELTO"), errado));
    EXPECT_FALSE(tentar(QStringLiteral("ANA"), QStringLiteral("222222")));
    // Three wrong tries record two waits, as the first try had no earlier error.
    EXPECT_EQ(espera.waits, (QList<int>{1000, 2000}));
    EXPECT_TRUE(tentar(QStringLiteral("ANA"), QStringLiteral("123456")));
    // The right login still waits 4000 for the three earlier errors, then resets the count to
    // zero.
    EXPECT_EQ(espera.waits, (QList<int>{1000, 2000, 4000}));
    EXPECT_EQ(freio.erros(), 0);
    EXPECT_FALSE(tentar(QStringLiteral("ANA"), QStringLiteral("333333")));
    EXPECT_EQ(espera.waits.size(), 3); // the first wrong try after a right one waits nothing
    ctx.freio = nullptr;
}

TEST_P(LoginTest, LeavingWithFiveDigitsDoesNothing)
{
    auto w = abrir();
    w->campoOperador()->setText(QStringLiteral("ANA"));
    w->campoSenha()->setFocus();
    // The letter is dropped, leaving five digits; tabbing out with them shows nothing and logs no
    // one in.
    QTest::keyClicks(w->campoSenha(), QStringLiteral("12345a"));
    EXPECT_EQ(w->campoSenha()->text(), QStringLiteral("12345")); // digits only
    QTest::keyClick(w->campoSenha(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_NE(w->result(), QDialog::Accepted);
}

TEST_P(LoginTest, MaintenanceLoginNeedsTheSecretAndTheDaysCode)
{
    // No secret: no maintenance login at all, whatever is typed.
    Login semChave = autenticar(db(), QString(), clock.today(), QStringLiteral("ZELTO"),
                                data::maintenanceCode(QStringLiteral("x"), clock.today()));
    // Without a secret even a correctly derived code for another secret is refused.
    EXPECT_EQ(semChave.resultado, ResultadoLogin::NaoEncontrado);

    settings->setValue(QStringLiteral("Chave_Manutencao"), QStringLiteral("segredo da loja"));
    const QString codigo = data::maintenanceCode(QStringLiteral("segredo da loja"), clock.today());
    ASSERT_EQ(codigo.size(), 6);
    // A code is valid only on the date it was derived for.
    EXPECT_EQ(
        autenticar(db(), QStringLiteral("segredo da loja"), clock.today().addDays(1), QStringLiteral("ZELTO"), codigo)
            .resultado,
        ResultadoLogin::NaoEncontrado); // yesterday's code

    // "vb" only fills in the abbreviation: the code must still be typed.
    auto w = abrir();
    // Filling in the maintenance abbreviation moves focus to the password but accepts nothing
    // until the code is typed.
    w->preencherManutencao();
    EXPECT_EQ(w->campoOperador()->text(), QStringLiteral("ZELTO"));
    EXPECT_TRUE(w->campoSenha()->hasFocus());
    EXPECT_NE(w->result(), QDialog::Accepted);
    QTest::keyClicks(w->campoSenha(), codigo);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(sessao.manutencao);
    EXPECT_EQ(sessao.operador, QStringLiteral("0"));
    // The session shows the maintenance abbreviation as "Zelto", not as typed.
    EXPECT_EQ(sessao.abreviacao, QStringLiteral("Zelto"));
}

TEST_P(LoginTest, KeysOfTheLoginWindow)
{
    settings->setValue(QStringLiteral("Chave_Manutencao"), QStringLiteral("segredo"));
    auto w = abrir();
    // Ctrl+F3 shows a warning that must not reveal the day's maintenance code.
    QTest::keyClick(w->campoOperador(), Qt::Key_F3, Qt::ControlModifier);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Aviso!"));
    EXPECT_FALSE(prompter.shown[0].text.contains(data::maintenanceCode(QStringLiteral("segredo"), clock.today())));

    // F1 asks for the "menu" help topic in read-only mode.
    QTest::keyClick(w->campoOperador(), Qt::Key_F1);
    ASSERT_EQ(ajudas.size(), 1);
    EXPECT_EQ(ajudas[0].nome, QStringLiteral("menu"));
    EXPECT_FALSE(ajudas[0].editar);

    QTest::keyClick(w->campoOperador(), Qt::Key_Escape);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_FALSE(w->isVisible());
}

PDV_DB_TEST_SUITE(LoginTest);
