#include "data/database.h"

#include "data/identifier.h"
#include "data/logging.h"
#include "data/sqlitefunctions.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

namespace pdv::data {

Q_LOGGING_CATEGORY(lcData, "pdv.data")

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("pdv-db-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

bool isUndefinedColumn(const QSqlError &e)
{
    const QString native = e.nativeErrorCode();
    const QString text = e.databaseText().toLower();
    return native == QLatin1String("42703") || text.contains(QLatin1String("no such column"))
        || text.contains(QLatin1String("has no column named"));
}

bool isUndefinedTable(const QSqlError &e)
{
    const QString native = e.nativeErrorCode();
    const QString text = e.databaseText().toLower();
    return native == QLatin1String("42P01") || text.contains(QLatin1String("no such table"));
}

Status openPostgres(QSqlDatabase &db, const DbConfig &c)
{
    db.setHostName(c.host);
    db.setPort(c.port);
    db.setDatabaseName(c.database);
    db.setUserName(c.user);
    db.setPassword(c.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open())
        return Error::of(db.lastError().databaseText().trimmed(), Error::Kind::NotFound);
    return {};
}

} // namespace

Error sqlError(const QSqlError &error, const QString &sql)
{
    Error::Kind kind = Error::Kind::Other;
    if (isUndefinedColumn(error))
        kind = Error::Kind::UndefinedColumn;
    else if (isUndefinedTable(error))
        kind = Error::Kind::UndefinedTable;
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    qCWarning(lcData).noquote() << "statement failed:" << text << "|" << sql;
    return Error::of(text, kind, error.nativeErrorCode().toInt());
}

Rows::Rows(QSqlQuery query) : m_query(std::move(query)), m_record(m_query.record())
{
}

QVariant Rows::value(const QString &name) const
{
    const int i = m_record.indexOf(name);
    return i < 0 ? QVariant() : m_query.value(i);
}

Database::Database(DbConfig config, QString connectionName)
    : m_config(std::move(config)), m_connectionName(std::move(connectionName))
{
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Result<std::unique_ptr<Database>> Database::open(const DbConfig &config, OpenMode mode)
{
    const QString name = nextConnectionName();
    std::unique_ptr<Database> self(new Database(config, name));

    if (config.engine == Engine::SQLite) {
        if (config.file.trimmed().isEmpty())
            return Error::of(QStringLiteral("Nenhum arquivo de banco de dados informado"), Error::Kind::NotFound);
        const QFileInfo info(config.file);
        if (mode == OpenMode::Existing && !info.isFile())
            return Error::of(QStringLiteral("Arquivo não encontrado: %1").arg(config.file), Error::Kind::NotFound);
        if (mode == OpenMode::Create)
            QDir().mkpath(info.absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(config.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open())
            return Error::of(db.lastError().text().trimmed(), Error::Kind::NotFound);
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        Status opened = openPostgres(db, config);
        if (!opened && mode == OpenMode::Create && isSafeIdentifier(config.database)) {
            // The database itself may be missing: create it from the server's
            // maintenance database, then try again.
            const QString admin = nextConnectionName();
            {
                QSqlDatabase adb = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), admin);
                DbConfig ac = config;
                ac.database = QStringLiteral("postgres");
                if (openPostgres(adb, ac)) {
                    QSqlQuery q(adb);
                    q.exec(QStringLiteral("CREATE DATABASE ") + config.database
                           + QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"));
                    adb.close();
                }
            }
            QSqlDatabase::removeDatabase(admin);
            opened = openPostgres(db, config);
        }
        if (!opened)
            return opened.error();
    }
    if (Status s = self->afterOpen(mode); !s)
        return s.error();
    return self;
}

Status Database::afterOpen(OpenMode mode)
{
    QSqlDatabase db = connection();
    if (isSqlite()) {
        if (!registerSqliteFunctions(db))
            return Error::of(QStringLiteral("Não foi possível preparar o banco SQLite"));
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // A file that is not a database fails here rather than at first use.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            return Error::of(q.lastError().databaseText().trimmed(), Error::Kind::NotFound);
        return {};
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET client_encoding TO 'UTF8'"));
    if (!m_config.schema.isEmpty()) {
        if (!isSafeIdentifier(m_config.schema))
            return Error::of(QStringLiteral("Nome de esquema inválido"));
        if (mode == OpenMode::Create)
            q.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + m_config.schema);
        if (!q.exec(QStringLiteral("SET search_path TO ") + m_config.schema))
            return Error::of(q.lastError().databaseText().trimmed());
    }
    return ensurePostgresFunctions(*this);
}

Result<QSqlQuery> Database::run(const QString &sql, const QVariantList &values) const
{
    ++m_statements;
    if (m_faults) {
        if (std::optional<QString> fault = m_faults(sql)) {
            qCWarning(lcData).noquote() << "injected failure:" << *fault << "|" << sql;
            return Error::of(*fault);
        }
    }
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (values.isEmpty()) {
        // Statements without values run as they are: PostgreSQL cannot
        // prepare BEGIN, CREATE and the like.
        if (!q.exec(sql))
            return sqlError(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        return sqlError(q.lastError(), sql);
    for (const QVariant &v : values)
        q.addBindValue(bindable(v));
    if (!q.exec())
        return sqlError(q.lastError(), sql);
    return q;
}

Result<Rows> Database::select(const QString &sql, const QVariantList &values) const
{
    Result<QSqlQuery> q = run(sql, values);
    if (!q)
        return q.error();
    return Rows(std::move(q).value());
}

Result<QVariant> Database::scalar(const QString &sql, const QVariantList &values) const
{
    Result<QSqlQuery> q = run(sql, values);
    if (!q)
        return q.error();
    if (!q->next())
        return QVariant();
    return q->value(0);
}

Result<bool> Database::exists(const QString &sql, const QVariantList &values) const
{
    Result<QSqlQuery> q = run(sql, values);
    if (!q)
        return q.error();
    return q->next();
}

Status Database::exec(const QString &sql, const QVariantList &values)
{
    Result<QSqlQuery> q = run(sql, values);
    if (!q)
        return q.error();
    return {};
}

Result<int> Database::execCount(const QString &sql, const QVariantList &values)
{
    Result<QSqlQuery> q = run(sql, values);
    if (!q)
        return q.error();
    return q->numRowsAffected();
}

QStringList Database::tables() const
{
    if (isPostgres()) {
        QStringList out;
        Result<Rows> r = select(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                               "WHERE table_schema = current_schema() ORDER BY table_name"));
        if (r)
            while (r->next())
                out << r->text(0);
        return out;
    }
    return connection().tables(QSql::Tables);
}

bool Database::hasTable(const QString &table) const
{
    if (!isSafeIdentifier(table))
        return false;
    if (isPostgres()) {
        Result<bool> r =
            exists(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                  "WHERE table_schema = current_schema() AND lower(table_name) = lower(?)"),
                   {table});
        return r && *r;
    }
    Result<bool> r =
        exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND lower(name) = lower(?)"),
               {table});
    return r && *r;
}

QStringList Database::columns(const QString &table) const
{
    QStringList out;
    if (!isSafeIdentifier(table))
        return out;
    if (isPostgres()) {
        Result<Rows> r = select(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                               "WHERE table_schema = current_schema() AND lower(table_name) = lower(?) "
                                               "ORDER BY ordinal_position"),
                                {table});
        if (r)
            while (r->next())
                out << r->text(0);
        return out;
    }
    Result<Rows> r = select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    if (r)
        while (r->next())
            out << r->text(0);
    return out;
}

bool Database::hasColumn(const QString &table, const QString &column) const
{
    const QStringList cols = columns(table);
    for (const QString &c : cols)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace pdv::data
