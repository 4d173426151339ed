#pragma once

#include "data/database.h"
#include "platform/result.h"

namespace pdv::data {

// The rows the program relies on being there: the protected operations in
// Programa, the payment forms, the cash register operations and this
// terminal's configuration row; on a new database also the migrations'
// tracking dates. Each is inserted only when missing; rows that exist are
// never changed. Runs inside the caller's transaction.
Status insertFixedRows(Database &db, int terminal, bool freshDatabase);

// The configuration a new terminal starts with, column by column.
QList<QPair<QString, QVariant>> defaultTerminalConfiguration(int terminal);

} // namespace pdv::data
