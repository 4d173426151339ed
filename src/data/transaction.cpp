/*
 * Wraps a database unit of work: the constructor issues BEGIN and counts itself in the Database's
 * transaction depth. commit() or rollback() lowers that depth, and the destructor rolls back
 * anything left open. Only one Transaction may be open per connection. lockKey() hashes a table
 * name into the advisory lock that lock() takes on PostgreSQL.
 */
#include "data/transaction.h"

#include "data/database.h"

namespace pdv::data {

qint64 lockKey(const QString &name)
{
    // FNV-1a over the lower-case name: the same table gives the same key on
    // every terminal.
    quint64 h = 1469598103934665603ULL;
    for (char c : name.toLower().toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    // Clearing the top bit keeps the key a non-negative qint64.
    return static_cast<qint64>(h & 0x7fffffffffffffffULL);
}

Transaction::Transaction(Database &db) : m_db(db)
{
    // No BEGIN is sent, and m_active stays false, so the destructor does nothing.
    if (m_db.m_transactionDepth > 0) {
        m_begin = Error::of(QStringLiteral("Transação já aberta nesta conexão"), Error::Kind::Conflict);
        return;
    }
    m_begin = m_db.exec(m_db.isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    if (m_begin) {
        m_active = true;
        ++m_db.m_transactionDepth;
    }
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

Status Transaction::lock(const QString &name)
{
    if (!m_active)
        return Error::of(QStringLiteral("Nenhuma transação aberta"), Error::Kind::Conflict);
    // Nothing to take: BEGIN IMMEDIATE already keeps other writers out.
    if (m_db.isSqlite())
        return {};
    // The xact form is released by COMMIT or ROLLBACK, so it has no unlock call.
    return m_db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {lockKey(name)});
}

Status Transaction::commit()
{
    // Already finished gives a conflict; never begun returns the original begin failure.
    if (!m_active)
        return m_begin ? Error::of(QStringLiteral("Nenhuma transação aberta"), Error::Kind::Conflict) : m_begin;
    Status s = m_db.exec(QStringLiteral("COMMIT"));
    if (!s) {
        // A failed COMMIT is rolled back so the depth count is restored; the caller gets the
        // commit error.
        rollback();
        return s;
    }
    m_active = false;
    --m_db.m_transactionDepth;
    return {};
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // Not routed through the fault injector: a rollback must always run.
    QSqlQuery q(m_db.connection());
    // The result is not checked: the transaction counts as closed either way.
    q.exec(QStringLiteral("ROLLBACK"));
    m_active = false;
    --m_db.m_transactionDepth;
}

} // namespace pdv::data
