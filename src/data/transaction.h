#pragma once

#include "platform/result.h"

#include <QString>

namespace pdv::data {

class Database;

// One unit of work: begun on construction, rolled back on destruction unless
// committed. Writers take it as "begin -> statements -> commit (checked)", and
// only then print, write files or tell the screen.
//
// SQLite transactions begin IMMEDIATE, so two writers never interleave; on
// PostgreSQL `lock(name)` takes a transaction-scoped advisory lock, which
// serialises writers that take codes as Max + 1 of the same table.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when the transaction could not begin (see error()).
    bool active() const { return m_active; }
    const Status &beginStatus() const { return m_begin; }

    Status lock(const QString &name);
    Status commit();
    void rollback();

private:
    Database &m_db;
    Status m_begin;
    bool m_active = false;
};

// The 64-bit key of an advisory lock for a name (stable across runs).
qint64 lockKey(const QString &name);

} // namespace pdv::data
