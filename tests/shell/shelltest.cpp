#include "shelltest.h"

#include "data/passwords.h"

namespace pdv::test {

void ShellTest::SetUp()
{
    SchemaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
    settings = std::make_unique<data::TerminalSettings>(*store, tempPath(QStringLiteral("base")));
    settings->applyStartupDefaults();
    settings->setValue(QStringLiteral("N_Banco"), localizacao());
    settings->setValue(QStringLiteral("N_Banco_Servidor"), localizacao());
    settings->sync();

    ctx.db = &db();
    ctx.settings = settings.get();
    ctx.sessao = &sessao;
    ctx.prompter = &prompter;
    ctx.clock = &clock;
    ctx.waiter = &waiter;
    ctx.host = &host;
    ctx.hooks = &hooks;
    ctx.supervisor = &supervisor;
    ctx.telas = &telas;
    ctx.abrirAjuda = [this](QWidget *, const QString &legenda, const QString &nome, bool editar) {
        ajudas << AjudaPedida{legenda, nome, editar};
    };
    ctx.abrirArquivo = [this](const QString &arquivo) { arquivosAbertos << arquivo; };
}

void ShellTest::TearDown()
{
    // Windows a test left open go before the database they use.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SchemaDbTest::TearDown();
}

QString ShellTest::localizacao() const
{
    return config().engine == data::Engine::SQLite ? config().file : config().location;
}

void ShellTest::addUser(qint64 code, const QString &abbrev, const QString &password, bool dismissed)
{
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Senha, Nome, Demitido) VALUES (?, ?, ?, ?, ?)"),
        {code, abbrev, data::hashPassword(password), abbrev, dismissed ? QStringLiteral("S") : QStringLiteral("N")});
}

void ShellTest::autorizar(qint64 programa, qint64 usuario, int gravar, int sistema)
{
    run(QStringLiteral("INSERT INTO Autorizacao (Programa, Sistema, Usuario, Gravar) VALUES (?, ?, ?, ?)"),
        {programa, sistema, usuario, gravar});
}

void ShellTest::restringir(qint64 programa)
{
    run(QStringLiteral("UPDATE Programa SET Autorizar = 'X' WHERE Codigo = ?"), {programa});
}

void ShellTest::quandoModal(std::function<void(QWidget *)> acao)
{
    // Polls the event loop until the modal window is up; each pass is one
    // turn of the loop, not a timed wait.
    auto *timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, acao] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            acao(w);
        }
    });
    timer->start();
}

} // namespace pdv::test
