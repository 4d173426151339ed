/*
 * Buffers rows in m_pending and writes them with multi-row INSERT statements. add appends one row.
 * Once a full batch of m_rowsPerStatement rows is queued, it prepares the full-size statement on
 * first use and reuses it afterwards. finish writes the leftover rows with a statement sized to
 * them. run binds the queued values in order and executes, then drops those values from the queue
 * and counts the rows written.
 */
#include "data/batchinsert.h"

#include "data/identifier.h"
#include "data/values.h"

#include <QSqlError>

namespace pdv::data {

// The batch size is at least 1, so a zero or negative argument still gives one row per statement.
BatchInsert::BatchInsert(Database &db, QString table, QStringList columns, int rowsPerStatement)
    : m_db(db), m_table(std::move(table)), m_columns(std::move(columns)), m_rowsPerStatement(qMax(1, rowsPerStatement)),
      m_full(db.connection())
{
}

Status BatchInsert::checkNames() const
{
    QStringList names = m_columns;
    names << m_table;
    // Table and column names go into the SQL text rather than being bound, so each one is checked
    // before any statement is prepared.
    for (const QString &name : names)
        if (!isSafeIdentifier(name))
            return Error::of(QStringLiteral("Nome inválido: %1").arg(name));
    return {};
}

QString BatchInsert::statement(int rows) const
{
    QStringList marks;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        marks << QStringLiteral("?");
    // For 3 columns and 2 rows, the VALUES part reads "(?,?,?),(?,?,?)".
    const QString one = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList tuples;
    for (int r = 0; r < rows; ++r)
        tuples << one;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columns.join(QStringLiteral(", ")), tuples.join(QLatin1Char(',')));
}

Status BatchInsert::run(QSqlQuery &query, int rows)
{
    // Values are bound by position from the front of the queue. When exec fails, the queue and the
    // written count stay unchanged.
    const int count = rows * int(m_columns.size());
    for (int i = 0; i < count; ++i)
        query.bindValue(i, bindable(m_pending.at(i)));
    if (!query.exec())
        return sqlError(query.lastError(), query.lastQuery());
    m_pending.remove(0, count);
    m_written += rows;
    return {};
}

Status BatchInsert::add(const QVariantList &row)
{
    if (row.size() != m_columns.size())
        return Error::of(QStringLiteral("BatchInsert %1: %2 values for %3 columns")
                             .arg(m_table)
                             .arg(row.size())
                             .arg(m_columns.size()));
    m_pending << row;
    // Below a full batch the row only waits: with 100 rows of 4 columns, the statement runs when
    // 400 values are queued.
    if (m_pending.size() < qsizetype(m_rowsPerStatement) * m_columns.size())
        return {};
    if (!m_prepared) {
        if (Status s = checkNames(); !s)
            return s;
        if (!m_full.prepare(statement(m_rowsPerStatement)))
            return sqlError(m_full.lastError(), statement(m_rowsPerStatement));
        m_prepared = true;
    }
    return run(m_full, m_rowsPerStatement);
}

Status BatchInsert::finish()
{
    // Leftover rows are counted from the queued values. A column count of zero is treated as one,
    // so the division stays defined.
    const int rows = int(m_pending.size() / qMax<qsizetype>(1, m_columns.size()));
    if (rows == 0)
        return {};
    if (Status s = checkNames(); !s)
        return s;
    QSqlQuery rest(m_db.connection());
    if (!rest.prepare(statement(rows)))
        return sqlError(rest.lastError(), statement(rows));
    return run(rest, rows);
}

} // namespace pdv::data
