#pragma once

// The fiscal printer in the running program: the one FiscalSession of the
// run, the shell's fiscal hooks and the main menu "Impressora Fiscal".
//
//   registrar(ctx, telas, hooks);   // in src/app/screens.cpp, once
//
// Then, every time the configuration is put into the session (start-up and
// every save of the configuration screen), ctx.fiscal points at the printer
// of the configured model; screens print through it:
//
//   if (ctx.fiscal) ctx.fiscal->Vende_Item(item, fiscal::Phase::DuringSale);
//
// Hooks filled: configuracaoAplicada (the printer follows the configuration),
// abrirImpressoraFiscal (the connection set-up of the model, at start-up),
// legendaReducaoZ, imprimirGerencial, horarioVerao, vendaUmaLinha.
// Entries registered: mnuLeituraX, mnuReduzao, mnuUltimo, mnuImp_Che,
// mnuL_MemFis (modal screen L_MemFis), mnuBemafi32 (screen Bemafi32).

#include <QString>

#include <memory>

namespace pdv::fiscal {
class FiscalSession;
}
namespace pdv::shell {
struct AppContext;
class ScreenRegistry;
struct ShellHooks;
} // namespace pdv::shell

namespace pdv::fiscalui {

// Needs ctx.settings, db, prompter, waiter and clock. The session lives as
// long as the hooks (they hold it); it is returned for tests.
std::shared_ptr<fiscal::FiscalSession> registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas,
                                                 shell::ShellHooks &hooks);

// A printer command must not run in the middle of a sale (it would cancel
// or interrupt the coupon the sale screen is filling): the message below
// and false.
bool impressoraLivre(shell::AppContext &ctx);

inline const QString kVendaEmAndamento =
    QStringLiteral("Termine ou Cancele esta venda para usar a impressora fiscal !!!");

} // namespace pdv::fiscalui
