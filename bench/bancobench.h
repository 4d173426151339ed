#pragma once

// A database of its own for one benchmark: a SQLite file in a temporary
// folder, or a schema on the PostgreSQL server PDV_TEST_PG names (dropped
// when the benchmark ends), with the program's whole schema.

#include "data/database.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace pdv::bench {

struct BancoBench {
    QTemporaryDir dir;
    data::DbConfig config;
    std::unique_ptr<data::Database> db;

    ~BancoBench()
    {
        db.reset();
        if (config.engine != data::Engine::PostgreSQL)
            return;
        data::DbConfig plain = config;
        plain.schema.clear();
        if (auto admin = data::Database::open(plain)) {
            (void)(*admin)->exec(QStringLiteral("SET client_min_messages TO warning"));
            (void)(*admin)->exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + config.schema + QStringLiteral(" CASCADE"));
        }
    }
};

inline void exigir(const Status &s)
{
    if (!s)
        qFatal("%s", qPrintable(s.message()));
}

// A new database with the schema; null on PostgreSQL without PDV_TEST_PG.
// `nome` tells the benchmark's schemas apart.
inline std::unique_ptr<BancoBench> novoBanco(data::Engine engine, const QString &nome)
{
    auto b = std::make_unique<BancoBench>();
    if (engine == data::Engine::PostgreSQL) {
        const QString pg = qEnvironmentVariable("PDV_TEST_PG");
        if (pg.isEmpty())
            return nullptr;
        b->config = data::DbConfig::fromLocation(pg);
        b->config.schema = QStringLiteral("bench_%1_%2").arg(nome).arg(QCoreApplication::applicationPid());
    } else {
        b->config = data::DbConfig::fromLocation(b->dir.filePath(QStringLiteral("bench.db")));
    }
    auto opened = data::Database::open(b->config, data::Database::OpenMode::Create);
    if (!opened)
        qFatal("%s", qPrintable(opened.message()));
    b->db = std::move(opened).value();
    if (auto s = data::createSchema(*b->db, 1); !s)
        qFatal("%s", qPrintable(s.message()));
    return b;
}

} // namespace pdv::bench
