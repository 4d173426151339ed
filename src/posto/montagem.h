#pragma once

// The fuel station in the running program (src/app/screens.cpp, once):
//   posto::registrar(ctx, telas, hooks);
// registers the pump monitor (mnuC_MonBom) and fills the hook that starts
// the controller import (tmrIONICS, one pass a second). The returned object
// owns the import and its timer; the hooks keep it alive.

#include <memory>

namespace pdv::shell {
struct AppContext;
class ScreenRegistry;
struct ShellHooks;
} // namespace pdv::shell

namespace pdv::posto {

class AutomacaoBomba;

std::shared_ptr<AutomacaoBomba> registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas,
                                          shell::ShellHooks &hooks);

} // namespace pdv::posto
