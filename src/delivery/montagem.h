#pragma once

// The delivery screen in the running program (src/app/screens.cpp, once):
//   delivery::registrar(ctx, telas, hooks);
// registers "mnuC_Delive" (Ctrl+D). "&Vender" presets the customer, closes
// the sale screen when it is open (it refuses during a sale), opens it
// again and shows "Delivery Ativado: " + the customer's name on it.

namespace pdv::shell {
struct AppContext;
class ScreenRegistry;
struct ShellHooks;
} // namespace pdv::shell

namespace pdv::delivery {

void registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks);

} // namespace pdv::delivery
