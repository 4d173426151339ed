#pragma once

#include "data/database.h"
#include "platform/result.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace pdv::data {

// Inserts many rows into one table quickly: rows are gathered into
// multi-row INSERT statements that are prepared once and run again with
// new values. For bulk loads (test and benchmark data, imports of large
// files); run it inside a Transaction. Values are bound like every other
// statement; table and column names come from the program's constants.
// It talks to the driver directly, so the test fault injector does not see it.
class BatchInsert {
public:
    BatchInsert(Database &db, QString table, QStringList columns, int rowsPerStatement = 100);

    // Queues one row (as many values as columns); writes a full batch.
    Status add(const QVariantList &row);
    // Writes the rows still queued.
    Status finish();
    qint64 rowsWritten() const { return m_written; }

private:
    Status checkNames() const;
    QString statement(int rows) const;
    Status run(QSqlQuery &query, int rows);

    Database &m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    QVariantList m_pending;
    QSqlQuery m_full;
    bool m_prepared = false;
    qint64 m_written = 0;
};

} // namespace pdv::data
