#pragma once

// At start-up, after the work tables are made: a sale that was paid and not
// recorded before the program stopped is recorded now, once (see
// vendapaga.h). The finish command keeps the file while a sale is paid and
// unrecorded.

#include "sale/vendapaga.h"

namespace pdv::shell {
struct AppContext;
struct ShellHooks;
} // namespace pdv::shell

namespace pdv::data {
class TerminalSettings;
}

namespace pdv::sale {

// Where this terminal keeps its paid, unrecorded sale.
ArquivoVendaPaga arquivoVendaPaga(const data::TerminalSettings &settings, int terminal);

// Finds the kept sale, tells the operator whether it was recorded already,
// and otherwise offers to record it (on No it is kept and offered at the
// next start).
void recuperarVendaPaga(shell::AppContext &ctx);

void registrarRecuperacaoVendaPaga(shell::ShellHooks &hooks);

} // namespace pdv::sale
