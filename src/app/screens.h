#pragma once

namespace pdv::shell {
struct AppContext;
class ScreenRegistry;
struct ShellHooks;
} // namespace pdv::shell

namespace pdv::app {

// The one place where the program is put together: each folder registers
// the screens of its menu entries and fills the shell's hooks here.
void montarPdv(shell::AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks);

} // namespace pdv::app
