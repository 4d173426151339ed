#pragma once

#include "data/database.h"
#include "platform/result.h"

#include <QByteArray>
#include <QStringList>

namespace pdv::admin {

struct ImportResult {
    QString table; // as the schema spells it
    int inserted = 0;
    int updated = 0;
};

// The back-office tables a shop fills from files, with the columns that
// identify a row. A row whose key is already there is updated (only the
// columns of the file), any other is inserted.
QStringList importableTables();

// Imports CSV data into a table: a header row of column names, then one row
// per line. Everything is checked first (known column, the key present,
// field count, numbers, dates, text sizes); the first bad line stops the
// import with its line number and reason, and nothing of the file is written
// (one transaction). The file is read a record at a time (three times: how
// it writes decimals, the check, the writing), so its size does not change
// the memory the import takes. Numbers are read the Brazilian way (1.234,56) when the
// file writes decimals with a comma, else with a decimal point (1234.56).
// Passwords are never stored in clear: a customer's Senha (six digits, or
// empty for none) is stored as its hash; users' passwords are not imported.
Result<ImportResult> importCsv(data::Database &db, const QString &table, const QByteArray &csv);
Result<ImportResult> importCsvFile(data::Database &db, const QString &table, const QString &fileName);

} // namespace pdv::admin
