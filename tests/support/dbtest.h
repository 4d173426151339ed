#pragma once

#include "data/database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pdv::test {

// The PostgreSQL server the suite runs against: PDV_TEST_PG holds its
// location ("postgresql://user@host:port/dbname"). Without it the
// PostgreSQL half of each database test is skipped, except under CI where
// it fails.
QString postgresLocation();

std::string engineName(const ::testing::TestParamInfo<data::Engine> &info);

// A fresh, empty database per test: a SQLite file in a temporary folder, or
// a new schema on the test PostgreSQL server (dropped afterwards).
class DbTest : public ::testing::TestWithParam<data::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    data::Database &db() { return *m_db; }
    data::Engine engine() const { return GetParam(); }
    const data::DbConfig &config() const { return m_config; }
    QString tempPath(const QString &name) const { return m_dir.filePath(name); }

    // Opens a second connection to the same database (another terminal).
    std::unique_ptr<data::Database> openAnother() const;

    // Runs statements, failing the test on the first error.
    void run(const QString &sql, const QVariantList &values = {});
    // The rows of a query, one text per row, columns joined by "|"
    // (textoDoValor), the same on both engines.
    QStringList linhas(const QString &sql, const QVariantList &valores = {});
    // The same from another database (a back office).
    static QStringList linhas(const data::Database &banco, const QString &sql, const QVariantList &valores = {});

private:
    QTemporaryDir m_dir;
    data::DbConfig m_config;
    std::unique_ptr<data::Database> m_db;
};

// A value read back as the tests compare it: numbers without trailing
// zeros, dates "yyyy-MM-dd[ HH:mm:ss]" (a midnight time as the plain date),
// Null as "NULL".
QString textoDoValor(const QVariant &v);

// A config for a brand-new database of the engine (nothing created yet).
// Fails the current test when PostgreSQL is asked for and missing.
bool freshConfig(data::Engine engine, const QTemporaryDir &dir, data::DbConfig &out);
void dropFresh(const data::DbConfig &config);

} // namespace pdv::test

#define PDV_DB_TEST_SUITE(Fixture)                                                                                     \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture,                                                                         \
                             ::testing::Values(::pdv::data::Engine::SQLite, ::pdv::data::Engine::PostgreSQL),          \
                             ::pdv::test::engineName)
