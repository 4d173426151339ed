/*
 * Assembles one terminal per test. Once the schema database is up, a temporary settings file is
 * pointed at it and the context is wired to the fixture's own fakes. Teardown closes leftover
 * windows before the database goes.
 */
#include "shell/terminaltest.h"

#include <QApplication>
#include <QWidget>

namespace pdv::test {

void TerminalTest::SetUp()
{
    SchemaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
    settings = std::make_unique<data::TerminalSettings>(*store, tempPath(QStringLiteral("base")));
    settings->applyStartupDefaults();
    // Both database entries name the test database, so code that reads either one reaches the same
    // data.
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
    ctx.abrirAjuda = [](QWidget *, const QString &, const QString &, bool) {};
}

void TerminalTest::TearDown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    // Closing may queue deleteLater; flushing deferred deletes here destroys those widgets while
    // the database still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SchemaDbTest::TearDown();
}

QString TerminalTest::localizacao() const
{
    return config().engine == data::Engine::SQLite ? config().file : config().location;
}

} // namespace pdv::test
