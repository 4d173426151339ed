#pragma once

#include "data/database.h"
#include "platform/result.h"

#include <QLockFile>

#include <memory>

namespace pdv::data {

// The database-wide lock the migrations run under, so two terminals
// starting at once migrate once: the second waits, up to its limit, and
// then reads the dates the first recorded. PostgreSQL: a session advisory
// lock; SQLite: a lock file beside the database file (a lock left by a
// process that died is taken over). Released when destroyed.
class TravaMigracao {
public:
    static Result<std::unique_ptr<TravaMigracao>> obter(Database &db, int esperaMs);
    ~TravaMigracao();
    TravaMigracao(const TravaMigracao &) = delete;
    TravaMigracao &operator=(const TravaMigracao &) = delete;

private:
    explicit TravaMigracao(Database &db) : m_db(db) {}
    Database &m_db;
    std::unique_ptr<QLockFile> m_arquivo;
    bool m_sessao = false;
    qint64 m_chave = 0;
};

} // namespace pdv::data
