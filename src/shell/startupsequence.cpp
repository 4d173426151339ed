/*
 * Runs the steps around the login in a fixed order: the single-instance lock, the settings with
 * their first-run defaults, the database, the assembled context, the login dialog, and then the
 * main window with its event loop. A step that fails makes executarPdv return 1 before the next
 * step runs. A refused login or a main window that does not load ends the run with 0. The objects
 * made here live on executarPdv's stack and the context holds pointers to them, so the context
 * stays usable for as long as the event loop runs.
 */
#include "shell/startupsequence.h"

#include "data/passwords.h"

#include "data/sessao.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "shell/appcontext.h"
#include "shell/freiosenhas.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "shell/singleinstance.h"
#include "shell/supervisordialog.h"
#include "ui/qtprompter.h"

#include <QApplication>
#include <QFileInfo>

namespace pdv::shell {

StartupSequence::StartupSequence(Prompter &prompter, HostInfo &host) : m_prompter(prompter), m_host(host)
{
}

StartupSequence::~StartupSequence() = default;

bool StartupSequence::instanciaUnica(const QString &baseDir)
{
    m_instancia = std::make_unique<SingleInstance>(SingleInstance::lockFileFor(baseDir, m_host.hostName()));
    if (m_instancia->acquire())
        return true;
    m_prompter.inform(SingleInstance::kMessage);
    return false;
}

void StartupSequence::lerConfiguracoes(data::TerminalSettings &settings)
{
    settings.applyStartupDefaults();
    // The offsets are set right after the defaults are applied, before the database opens and
    // before the login, so every later step sees the same offsets.
    data::setPasswordOffsets(settings.passwordOffsets());
}

QString StartupSequence::mensagemErroBanco(const QString &descricao)
{
    return QStringLiteral("Erro ao abrir o Banco de Dados (") + descricao + QLatin1Char(')');
}

std::unique_ptr<data::Database> StartupSequence::abrirBanco(const data::TerminalSettings &settings)
{
    const data::DbConfig config = settings.localDatabase();
    Result<std::unique_ptr<data::Database>> db = data::Database::open(config, data::Database::OpenMode::Existing);
    if (!db) {
        m_prompter.error(mensagemErroBanco(db.message()));
        return nullptr;
    }
    // Moving the value out hands ownership of the database to the caller.
    return std::move(db).value();
}

bool StartupSequence::argumentoManutencao(const QStringList &args)
{
    for (const QString &a : args)
        if (a.trimmed().compare(QLatin1String("vb"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int executarPdv(const AppPaths &paths, const Montagem &montar)
{
    ui::QtPrompter prompter;
    SystemHostInfo host;
    SystemClock clock;
    SystemWaiter waiter;
    FreioSenhas freio(waiter);

    StartupSequence inicio(prompter, host);
    // The lock lives inside `inicio`, which lasts until executarPdv returns, so it is held for the
    // whole run, event loop included.
    if (!inicio.instanciaUnica(paths.baseDir))
        return 1;
    SettingsStore store(paths.settingsFile);
    data::TerminalSettings settings(store, paths.baseDir);
    StartupSequence::lerConfiguracoes(settings);
    std::unique_ptr<data::Database> db = inicio.abrirBanco(settings);
    if (!db)
        return 1;

    data::Sessao sessao;
    sessao.terminal = settings.terminalNumber();
    ShellHooks hooks;
    ScreenRegistry telas;
    AppContext ctx;
    ctx.db = db.get();
    ctx.settings = &settings;
    ctx.sessao = &sessao;
    ctx.prompter = &prompter;
    ctx.clock = &clock;
    ctx.waiter = &waiter;
    ctx.freio = &freio;
    ctx.host = &host;
    ctx.servidor = settings.serverDatabase();
    ctx.hooks = &hooks;
    ctx.telas = &telas;
    // The assembly runs only after every pointer in the context is set, because screens and hooks
    // are handed the context they will run in. An empty Montagem leaves the registry and the hooks
    // empty.
    if (montar)
        montar(ctx, telas, hooks);

    {
        // The braces destroy the login dialog before the main window is built.
        LoginWindow login(ctx);
        if (StartupSequence::argumentoManutencao(paths.rest))
            login.preencherManutencao();
        if (login.exec() != QDialog::Accepted)
            return 0;
    }

    MainWindow janela(ctx);
    // ctx.supervisor points at a stack object, so it is set only while that object exists and is
    // reset to null once the event loop returns.
    SupervisorDialog supervisor(ctx, &janela);
    ctx.supervisor = &supervisor;
    if (!janela.carregar())
        return 0;
    janela.showMaximized();
    const int codigo = QApplication::exec();
    ctx.supervisor = nullptr;
    return codigo;
}

} // namespace pdv::shell
