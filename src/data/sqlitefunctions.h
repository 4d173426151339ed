#pragma once

#include "platform/result.h"

class QSqlDatabase;

namespace pdv::data {

class Database;

// SQLite's own lower() and upper() know only ASCII; PostgreSQL's know every
// letter. So that comparisons and searches behave the same on both engines,
// SQLite connections get Unicode lower()/upper() and pdv_fold().
bool registerSqliteFunctions(QSqlDatabase &db);

// On PostgreSQL, pdv_fold() is created once per database.
Status ensurePostgresFunctions(Database &db);

} // namespace pdv::data
