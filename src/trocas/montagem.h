#pragma once

// The exchange screens in the running program: "Troca de Mercadoria"
// (Ctrl+T) and "Emitir Contra Vale" in the main menu, and the search of
// exchanges the payment screen spends as a discount (Ctrl+T there).

#include "payment/ladovenda.h"

#include <memory>

namespace pdv::shell {
struct AppContext;
class ScreenRegistry;
} // namespace pdv::shell

namespace pdv::trocas {

// Registers the menu entries; returns the pending-exchange search for the
// sale screen's payment (sale::ServicosComandos::trocas).
std::shared_ptr<payment::BuscaTroca> registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas);

} // namespace pdv::trocas
