#pragma once

#include "data/database.h"
#include "platform/result.h"

#include <QString>

namespace pdv::shell {

struct AppContext;

// The day's fuel litres ("Litragem do dia"): the fuels sold on this
// terminal's open cash register, one line per fuel with its litres. Sales
// and items that were cancelled are not counted.
Result<QString> textoLitragem(const data::Database &db, int terminal, qint64 caixa);

// Prints it as a managerial report on a fiscal printer that prints them
// (fiscal::Capabilities::managerialReports). Other models, and a terminal
// without an open cash register, print nothing.
Status Litragem_do_Dia(AppContext &ctx);

} // namespace pdv::shell
