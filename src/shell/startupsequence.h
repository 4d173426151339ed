#pragma once

#include "data/database.h"
#include "data/terminalsettings.h"
#include "platform/apppaths.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace pdv {
class HostInfo;
class Prompter;
} // namespace pdv

namespace pdv::shell {

struct AppContext;
class ScreenRegistry;
class SingleInstance;
struct ShellHooks;

// The start-up before the login, step by step, so tests run each step with
// fakes: one copy of the program, the settings with their first-run
// defaults, the database. Each failing step has shown its message when it
// returns.
class StartupSequence {
public:
    StartupSequence(Prompter &prompter, HostInfo &host);
    ~StartupSequence();

    // Another copy running on this computer: "O Sistema já está sendo
    // executado. Por Favor verifique !!!" and false. The lock is held for
    // the life of this object.
    bool instanciaUnica(const QString &baseDir);

    // Porta_Com / Versao_Sweda, the first-run defaults below the base
    // folder when PathBanco is empty, the server database default.
    static void lerConfiguracoes(data::TerminalSettings &settings);

    // The terminal's database (N_Banco), never created here: a missing file
    // or an unreachable server gives "Erro ao abrir o Banco de Dados (...)"
    // and null.
    std::unique_ptr<data::Database> abrirBanco(const data::TerminalSettings &settings);

    // The command-line argument "vb" (trimmed, any case).
    static bool argumentoManutencao(const QStringList &args);

    static QString mensagemErroBanco(const QString &descricao);

private:
    Prompter &m_prompter;
    HostInfo &m_host;
    std::unique_ptr<SingleInstance> m_instancia;
};

// What the program's main puts together around the shell: the screens of
// the other folders and their hooks, given the context they will run in.
using Montagem = std::function<void(AppContext &ctx, ScreenRegistry &telas, ShellHooks &hooks)>;

// The whole run of `pdv` once its command line was read (app/linhacomando.h:
// the settings file, the base folder, "vb" among the rest): start-up, login,
// main window, event loop. Returns the exit code.
int executarPdv(const AppPaths &paths, const Montagem &montar);

} // namespace pdv::shell
