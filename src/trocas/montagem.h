#pragma once

// The exchange and consignment screens in the running program: "Troca de
// Mercadoria" (Ctrl+T), "Emitir Contra Vale" and "Devolução de
// Consignação" (Ctrl+F8) in the main menu, the search of exchanges the
// payment screen spends as a discount (Ctrl+T there) and the consignment
// of the sale screen's F10.

#include "sale/comandos.h"

namespace pdv::shell {
struct AppContext;
class ScreenRegistry;
} // namespace pdv::shell

namespace pdv::trocas {

// Registers the menu entries (the exchange, the free voucher, the
// consignment return) and gives the sale screen's commands the
// pending-exchange search and the consignment of F10.
void registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas, sale::ServicosComandos &comandos);

} // namespace pdv::trocas
