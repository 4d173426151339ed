#pragma once

// Start-up steps of the program that belong to no single folder.

#include "platform/result.h"

namespace pdv::shell {
struct AppContext;
struct ShellHooks;
} // namespace pdv::shell

namespace pdv::app {

// The schema step of the main window's load: adds to the database what this
// program needs and is missing (tables, columns, fixed rows) and this
// terminal's configuration row when it has none, so a new terminal on an
// existing database starts with its own row. A failure is the start-up
// error "Erro ao atualizar o Banco de Dados (...)"; nothing was changed.
Status atualizarBanco(shell::AppContext &ctx);

// Fills hooks.migrarBanco with atualizarBanco.
void registrarPartida(shell::ShellHooks &hooks);

} // namespace pdv::app
