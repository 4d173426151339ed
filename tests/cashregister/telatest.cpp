/*
 * Implements the register-screen fixture declared in the header. SetUp builds temporary settings,
 * a logged-in session and an application context whose services are the fixture's fakes. It also
 * fills the dependency bundle with lambdas that record each search, password request and printed
 * page in lists the tests read back. configurar writes configuration columns and reloads the
 * session config, so it needs settings to exist first. abrirTela builds and shows the screen from
 * ctx and deps, the key helpers drive its widgets through QTest, and TearDown closes any windows
 * left open before the base cleanup.
 */
#include "telatest.h"

#include "cashregister/saida.h"
#include "data/configuracao.h"
#include "data/passwords.h"
#include "ui/keys.h"

#include <QTimer>

namespace pdv::test {

void TelaCaixaTest::SetUp()
{
    CaixaTest::SetUp();
    // Stops when the base fixture skipped the test or failed fatally, so nothing is built over a
    // database that was never prepared.
    if (IsSkipped() || HasFatalFailure())
        return;
    store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
    settings = std::make_unique<data::TerminalSettings>(*store, tempPath(QStringLiteral("base")));
    settings->applyStartupDefaults();

    sessao.terminal = 1;
    sessao.operador = QStringLiteral("1");
    sessao.operadorNumero = 1;
    sessao.abreviacao = QStringLiteral("ANA");
    sessao.colunasCupom = 38;
    // configurar reads through settings and writes sessao.config, so it has to come after both the
    // settings object and the session fields.
    configurar({{QStringLiteral("Relatorio_Caixa"), QStringLiteral("S")}});

    ctx.db = &db();
    ctx.settings = settings.get();
    ctx.sessao = &sessao;
    ctx.prompter = &prompter;
    ctx.clock = &clock;
    ctx.waiter = &waiter;
    ctx.host = &host;
    ctx.hooks = &hooks;
    ctx.telas = &telas;
    ctx.abrirArquivo = [this](const QString &arquivo) { arquivosAbertos << arquivo; };

    deps.relogio = &relogio;
    deps.pesquisar = [this](QWidget *, const search::SearchRequest &p, const QString &inicial) {
        // Records the first space-separated word of the request's from text and the initial text,
        // e.g. from "Produto p" with "12" typed gives "Produto|12".
        pesquisas << p.from.section(QLatin1Char(' '), 0, 0) + QLatin1Char('|') + inicial;
        // Answers are consumed in order; once the queue is empty every further search gives back
        // an empty string.
        return respostasPesquisa.isEmpty() ? QString() : respostasPesquisa.takeFirst();
    };
    deps.pedirSenha = [this](QWidget *, const QString &titulo, const QString &abreviacao) {
        titulosSenha << titulo + QLatin1Char('|') + abreviacao;
        // An empty optional when the queue runs out, which the screen can tell apart from an empty
        // password typed.
        return senhas.isEmpty() ? std::optional<QString>() : senhas.takeFirst();
    };
    deps.imprimirPagina = [this](const QString &titulo, const QStringList &linhas) -> Result<QString> {
        // Pages are numbered by how many were written before, so the first is pagina0.pdf; a
        // failed write returns before recording, so its number is reused.
        const QString arquivo = tempPath(QStringLiteral("pagina%1.pdf").arg(paginas.size()));
        if (Status s = cashregister::gravarPdf(arquivo, titulo, linhas); !s)
            return s.error();
        paginas << arquivo;
        return arquivo;
    };
}

void TelaCaixaTest::TearDown()
{
    // Closes every visible top-level window, including dialogs a failing test left open.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    // Runs the pending deleteLater deletions so closed widgets are destroyed before the base
    // teardown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CaixaTest::TearDown();
}

void TelaCaixaTest::configurar(const QList<QPair<QString, QString>> &valores)
{
    // The column name goes into the SQL text, while the value is bound as a parameter.
    for (const auto &[coluna, valor] : valores)
        run(QStringLiteral("UPDATE Configuracoes_PDV SET %1 = ? WHERE Numero_PDV = 1").arg(coluna), {valor});
    auto c = data::Carregar_Configuracao(db(), *settings);
    // A failed ASSERT here returns only from this helper, so callers keep running unless they
    // check HasFatalFailure.
    ASSERT_TRUE(c.ok()) << c.message().toStdString();
    sessao.config = *c;
}

void TelaCaixaTest::senha(qint64 usuario, const QString &texto)
{
    run(QStringLiteral("UPDATE Usuario SET Senha = ? WHERE Codigo = ?"), {data::hashPassword(texto), usuario});
}

cashregister::F_Caixa *TelaCaixaTest::abrirTela()
{
    // tela is a QPointer, so it turns null if the screen deletes itself.
    tela = new cashregister::F_Caixa(ctx, deps);
    tela->Preparar_Tela();
    tela->resize(900, 600);
    tela->show();
    // Waits for the screen to be active so the key clicks that follow reach it.
    QApplication::setActiveWindow(tela);
    EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
    return tela;
}

void TelaCaixaTest::escolher(QComboBox *lista, const QString &texto)
{
    lista->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Starts from the first item and presses Down at most count times; the EXPECT reports a text
    // that is not in the list.
    QTest::keyClick(lista, Qt::Key_Home);
    for (int i = 0; i < lista->count() && lista->currentText() != texto; ++i)
        QTest::keyClick(lista, Qt::Key_Down);
    EXPECT_EQ(lista->currentText(), texto);
}

void TelaCaixaTest::digitar(QWidget *campo, const QString &texto)
{
    campo->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(campo, texto);
}

void TelaCaixaTest::enter(QWidget *campo)
{
    QTest::keyClick(campo, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QStringList TelaCaixaTest::linhasImpressas() const
{
    // Splitting on CRLF leaves an empty last element when the file ends with a line break.
    return lerArquivo(tempPath(QStringLiteral("base/Impressoras/LPT1.txt"))).split(QStringLiteral("\r\n"));
}

} // namespace pdv::test
