#pragma once

// The customer-accounts screens put on the main menu: "Recebimento de
// Cliente" (Shift+F4) opens the collection screen.

namespace pdv::shell {
class ScreenRegistry;
}

namespace pdv::contas {

void registrar(shell::ScreenRegistry &telas);

} // namespace pdv::contas
