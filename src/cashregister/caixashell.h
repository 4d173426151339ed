#pragma once

// The cash register as the rest of the running program sees it: the checks
// every selling screen makes, the menu entries "Movimentação no PDV" and
// "Reimprimir último caixa fechado", and what the screen needs from outside
// its folder (the fiscal printer, the clock service, the search window).

#include "cashregister/diacaixa.h"
#include "cashregister/relogiosistema.h"
#include "platform/result.h"
#include "search/searchrequest.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace pdv::fiscal {
class FiscalPrinter;
}

namespace pdv::shell {
struct AppContext;
class ScreenRegistry;
struct ShellHooks;
} // namespace pdv::shell

namespace pdv::cashregister {

// --- for every selling screen -------------------------------------------

// The open register's number for the session (the active user's with
// Multi_Caixa); 0 when none is open or it cannot be read.
qint64 Caixa_Aberto(shell::AppContext &ctx);

// True while the register is open. Otherwise "O Caixa foi fechado.
// Impossível prosseguir !" and every screen of the main window is closed
// (a screen that refuses, such as a sale on screen, stays and must stop by
// itself on the false answer).
bool Verificar_Caixa_Aberto(shell::AppContext &ctx);

// Closes every screen of the main window.
void fecharTelas(shell::AppContext &ctx);

// --- searches -----------------------------------------------------------

// The register screen's searches: its first field is the code handed back.
search::SearchRequest pesquisaUsuarios();
search::SearchRequest pesquisaContasPagar();

// Opens the search window and returns the chosen code ("" when none).
using Pesquisador = std::function<QString(QWidget *pai, const search::SearchRequest &pesquisa, const QString &inicial)>;

// --- what the screen gets from the program --------------------------------

struct DependenciasCaixa {
    // The configured fiscal printer (empty: the application's, ctx.fiscal).
    std::function<fiscal::FiscalPrinter *()> impressoraFiscal;
    // The computer's clock service (null: timedatectl).
    RelogioSistema *relogio = nullptr;
    // The search window (empty: the program's own, P_Procur).
    Pesquisador pesquisar;
    // The page report (empty: the system's default printer, or a PDF file
    // in the base folder when there is none). Returns where it went.
    std::function<Result<QString>(const QString &titulo, const QStringList &linhas)> imprimirPagina;
    // The day's laid-out page of an open register (empty: imprimirPagina's
    // lines when that is given, else the system's default printer or a PDF
    // file in the base folder).
    std::function<Result<QString>(const DiaCaixa &dia)> imprimirPaginaDia;
    // The password of a user whose abbreviation is fixed (empty: the
    // password window). nullopt when abandoned.
    std::function<std::optional<QString>(QWidget *pai, const QString &titulo, const QString &abreviacao)> pedirSenha;
};

inline const QString kTermineVenda = QStringLiteral("Termine ou Cancele esta venda para mexer no caixa !!!");
inline const QString kArquivoCaixaNaoEncontrado = QStringLiteral("Arquivo do caixa não encontrado!");
inline const QString kPressioneOk = QStringLiteral("Pressione OK para imprimir o relatório...");

// "Reimprimir último caixa fechado": the copy of the last closed register to
// the cash report printer.
void Reimprimir_Ultimo_Caixa(shell::AppContext &ctx);

// Registers "mnuF_Caixa" and "mnuR_Caixa" and fills the shell's register hook.
void registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks, DependenciasCaixa deps);

} // namespace pdv::cashregister
