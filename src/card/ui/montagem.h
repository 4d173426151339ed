#pragma once

// The card work in the running program.
//
//   auto cards = cardui::registrar(ctx, telas, hooks);   // src/app/screens.cpp, once
//
// Hooks filled: recuperarTef (100 ms after the main window loaded, the
// pending card transaction of an earlier run is settled; a client that does
// not answer ends the program), configuracaoAplicada (chained after any
// earlier one: the operator and Vias_TEF go to the card work).
// Entries registered: mnuTEF_Adm (the card network, then the administrative
// functions), mnuRelat_G (the receivable card window), mnuR_LogTef (the log
// viewer). The first two are refused while a sale is in progress.

#include <memory>

namespace pdv::card {
class CardService;
}
namespace pdv::shell {
struct AppContext;
class ScreenRegistry;
struct ShellHooks;
} // namespace pdv::shell

namespace pdv::cardui {

// Needs ctx.settings, prompter and clock. The service lives as long as the
// hooks hold it; it is returned for the screens that pay by card (the
// payment screen, the receivables payment screen) and for tests.
std::shared_ptr<card::CardService> registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas,
                                             shell::ShellHooks &hooks);

} // namespace pdv::cardui
