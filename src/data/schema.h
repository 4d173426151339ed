#pragma once

#include "data/database.h"
#include "platform/result.h"

#include <QStringList>

namespace pdv::data {

// What a schema step did: the tables it created and the columns it added
// to tables that were there ("Table.Column").
struct SchemaReport {
    QStringList createdTables;
    QStringList addedColumns;
    // What the technician should know (a unique index that existing rows
    // prevented, made without unicity).
    QStringList notes;
};

// Creates every table, column and index the program uses and the fixed rows;
// on an existing database adds only what is missing and changes nothing else.
// Idempotent; one transaction, so a failure leaves the database as it was.
// `terminal` (1-9) gets its Configuracoes_PDV row (Numero_PDV = terminal)
// when it has none.
Result<SchemaReport> createSchema(Database &db, int terminal);

// The declared tables and columns, spelt as declared (for tests and for the
// repair of missing columns).
QStringList schemaTables();
QStringList schemaColumns(const QString &table);

} // namespace pdv::data
