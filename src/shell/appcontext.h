#pragma once

#include "data/dbconfig.h"

#include <QString>

#include <functional>

class QWidget;

namespace pdv {
class Clock;
class HostInfo;
class Prompter;
class Waiter;
namespace fiscal {
class FiscalPrinter;
}
namespace card {
class CardService;
}
namespace data {
class Database;
class TerminalSettings;
struct Sessao;
} // namespace data
} // namespace pdv

namespace pdv::shell {

class MainWindow;
class FreioSenhas;
class Permissions;
class ScreenRegistry;
class SupervisorPrompt;
struct ShellHooks;

// Everything a screen or a service of the running program needs, handed to
// every screen when it is made. The program fills it once at start-up
// (src/app/pdv_main.cpp); tests fill what they use with fakes. Nothing here
// is owned: the pointers live as long as the run.
struct AppContext {
    data::Database *db = nullptr; // the terminal's one connection
    data::TerminalSettings *settings = nullptr; // the settings file (registry keys)
    data::Sessao *sessao = nullptr; // operator, terminal, configuration, sale state
    Prompter *prompter = nullptr; // every message box and question
    Clock *clock = nullptr; // today and now
    Waiter *waiter = nullptr; // every pause
    HostInfo *host = nullptr; // the computer's name
    data::DbConfig servidor; // the back-office database (router mode reads)
    ShellHooks *hooks = nullptr; // device and start-up steps of other folders
    SupervisorPrompt *supervisor = nullptr; // the supervisor dialog (I_Senha)
    FreioSenhas *freio = nullptr; // slows wrong passwords down; none: no pause
    ScreenRegistry *telas = nullptr; // what each menu entry opens
    MainWindow *janela = nullptr; // the main window, once it exists

    // The fiscal printer of the configured model: the one instance the
    // sale, payment, cash register and card receipts print on. Set by the
    // fiscal work when the configuration is put into the session (start-up,
    // then each save of the configuration screen); a save with another
    // model replaces it, and the previous printer stays alive until the
    // program ends. Null until then, and where no fiscal work is put
    // together. A terminal without a fiscal printer gets a printer whose
    // operations are all NotAvailable.
    fiscal::FiscalPrinter *fiscal = nullptr;

    // The card payment client (file exchange, pending transaction), set by
    // the card work at start-up; null where no card work is put together.
    card::CardService *cartoes = nullptr;

    // Help (Chamar_Ajuda): opens the help window for a screen. Empty: the
    // help window of the help folder, modal over `parent`.
    std::function<void(QWidget *parent, const QString &legenda, const QString &nome, bool editar)> abrirAjuda;

    // Opens a file with the system's program for it (help pages of the
    // dialogs). Empty: the desktop's file association.
    std::function<void(const QString &arquivo)> abrirArquivo;

    // The rights of the logged-in operator (Liberar_Menus,
    // Verificar_Autorizacao), asking `supervisor` when one must identify.
    Permissions permissoes() const;

    // Shorthand for Permissions::Verificar_Autorizacao.
    bool Verificar_Autorizacao(int codigo) const;

    // Opens the help window for a screen, or the file, as set above.
    void ajuda(QWidget *parent, const QString &legenda, const QString &nome, bool editar) const;
    void abrirArquivoExterno(const QString &arquivo) const;
};

} // namespace pdv::shell
