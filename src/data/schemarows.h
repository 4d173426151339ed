#pragma once

#include "data/database.h"
#include "platform/result.h"

namespace pdv::data {

// The rows the program relies on being there: the protected operations in
// Programa, the payment forms, the cash operation types and this terminal's
// configuration row. Each is inserted only when missing; rows that exist are
// never changed. Runs inside the caller's transaction.
Status insertFixedRows(Database &db, int terminal);

} // namespace pdv::data
