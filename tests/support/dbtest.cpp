/*
 * Support code for the database tests. SetUp builds a fresh configuration with freshConfig and
 * creates the database. TearDown closes the connection and drops the PostgreSQL schema. linhas
 * turns each result row into one "|"-joined text through textoDoValor, so one expected list can be
 * checked against SQLite and PostgreSQL alike.
 */
#include "dbtest.h"

#include "data/values.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlQuery>

namespace pdv::test {

QString textoDoValor(const QVariant &v)
{
    // An invalid QVariant and a null one both read as "NULL".
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        // A datetime whose time is exactly 00:00:00 reads as its date alone.
        return t.time() == QTime(0, 0) ? data::isoDate(t.date()) : data::isoDateTime(t);
    }
    case QMetaType::QDate:
        return data::isoDate(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Every numeric type goes through double with 12 significant digits: 100.50 gives "100.5",
        // 3 gives "3", and 1234567890123 gives "1.23456789012e+12".
        return QString::number(v.toDouble(), 'g', 12);
    default:
        break;
    }
    QString s = v.toString();
    // SQLite keeps dates as text; a midnight time is a plain date.
    if (s.size() == 19 && s.endsWith(QLatin1String(" 00:00:00")))
        s.chop(9);
    bool numero = false;
    // A text that parses as a number is written the same way as a numeric column, so "2.50" read
    // as text also gives "2.5".
    const double d = s.toDouble(&numero);
    if (numero && !s.isEmpty())
        return QString::number(d, 'g', 12);
    return s;
}

QStringList DbTest::linhas(const QString &sql, const QVariantList &valores)
{
    return linhas(db(), sql, valores);
}

QStringList DbTest::linhas(const data::Database &banco, const QString &sql, const QVariantList &valores)
{
    auto r = banco.select(sql, valores);
    // EXPECT rather than ASSERT lets the test go on; a failed select gives an empty list, because
    // the loop condition tests r first.
    EXPECT_TRUE(r.ok()) << r.message().toStdString();
    QStringList out;
    while (r && r->next()) {
        QStringList cols;
        for (int i = 0; i < r->columnCount(); ++i)
            cols << textoDoValor(r->value(i));
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

QString postgresLocation()
{
    return qEnvironmentVariable("PDV_TEST_PG");
}

std::string engineName(const ::testing::TestParamInfo<data::Engine> &info)
{
    return info.param == data::Engine::SQLite ? "SQLite" : "PostgreSQL";
}

bool freshConfig(data::Engine engine, const QTemporaryDir &dir, data::DbConfig &out)
{
    if (engine == data::Engine::SQLite) {
        out = data::DbConfig::fromLocation(dir.filePath(QStringLiteral("test.db")));
        return true;
    }
    const QString location = postgresLocation();
    if (location.isEmpty())
        return false;
    // The process id and the counter together make each schema name unique. For example, the third
    // config in process 4242 gets "t4242_2".
    static QAtomicInt counter;
    out = data::DbConfig::fromLocation(location);
    out.schema = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    return true;
}

void dropFresh(const data::DbConfig &config)
{
    // SQLite needs nothing here: its file is inside the temporary folder.
    if (config.engine != data::Engine::PostgreSQL || config.schema.isEmpty())
        return;
    // The copy connects with no schema set; if the open fails, the schema is left in place without
    // any report.
    data::DbConfig plain = config;
    plain.schema.clear();
    auto db = data::Database::open(plain);
    if (db) {
        // The cascade's list of dropped objects is noise in the test log.
        (void)(*db)->exec(QStringLiteral("SET client_min_messages TO warning"));
        (void)(*db)->exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + config.schema + QStringLiteral(" CASCADE"));
    }
}

void DbTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    if (!freshConfig(GetParam(), m_dir, m_config)) {
        // Under CI a missing server fails the test; elsewhere the PostgreSQL instance is skipped.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "PDV_TEST_PG is not set: the PostgreSQL tests cannot run";
        GTEST_SKIP() << "PDV_TEST_PG not set; PostgreSQL half skipped";
    }
    auto opened = data::Database::open(m_config, data::Database::OpenMode::Create);
    ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    m_db = std::move(opened).value();
}

void DbTest::TearDown()
{
    // The test's own connection is released before its schema is dropped.
    m_db.reset();
    dropFresh(m_config);
}

std::unique_ptr<data::Database> DbTest::openAnother() const
{
    auto opened = data::Database::open(m_config);
    EXPECT_TRUE(opened.ok()) << opened.message().toStdString();
    // The failure is recorded and the caller gets a null pointer.
    return opened ? std::move(opened).value() : nullptr;
}

void DbTest::run(const QString &sql, const QVariantList &values)
{
    Status s = m_db->exec(sql, values);
    // A fatal assertion here returns only from run, so the calling test goes on after it.
    ASSERT_TRUE(s.ok()) << s.message().toStdString() << " | " << sql.toStdString();
}

} // namespace pdv::test
