#include "data/database.h"

#include "data/identifier.h"
#include "data/logging.h"
#include "data/sqlitefunctions.h"
#include "data/statements.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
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

QString postgresOptions(const DbLimits &l)
{
    QStringList o;
    if (l.connectSeconds > 0)
        o << QStringLiteral("connect_timeout=%1").arg(l.connectSeconds);
    if (l.keepaliveSeconds > 0) {
        // A server that vanished without closing the socket (cable pulled,
        // machine off) is found by probing the silence, and data it never
        // acknowledges ends the connection after the same time.
        const int interval = qMax(1, l.keepaliveSeconds / 3);
        o << QStringLiteral("keepalives=1") << QStringLiteral("keepalives_idle=%1").arg(l.keepaliveSeconds)
          << QStringLiteral("keepalives_interval=%1").arg(interval) << QStringLiteral("keepalives_count=3")
          << QStringLiteral("tcp_user_timeout=%1").arg((l.keepaliveSeconds + 3 * interval) * 1000);
    }
    return o.join(QLatin1Char(';'));
}

Status openPostgres(QSqlDatabase &db, const DbConfig &c)
{
    db.setHostName(c.host);
    db.setPort(c.port);
    db.setDatabaseName(c.database);
    db.setUserName(c.user);
    db.setPassword(c.password);
    db.setConnectOptions(postgresOptions(c.limits));
    if (!db.open())
        return Error::of(db.lastError().databaseText().trimmed(), Error::Kind::NotFound);
    return {};
}

bool isLockWaitOver(const QSqlError &e)
{
    const QString native = e.nativeErrorCode();
    if (native == QLatin1String("55P03"))
        return true;
    // SQLite: SQLITE_BUSY / SQLITE_LOCKED after the busy timeout.
    return native == QLatin1String("5") || native == QLatin1String("6")
        || e.databaseText().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

// A statement cut off by the statement time limit.
bool isStatementTimeOver(const QSqlError &e)
{
    return e.nativeErrorCode() == QLatin1String("57014");
}

// The statements each open connection keeps (see statements.h), found by
// its Database; a connection is used by one thread, the table by all.
QMutex g_storesLock;
QHash<const Database *, std::shared_ptr<detail::StatementStore>> g_stores;

std::shared_ptr<detail::StatementStore> storeOf(const Database *db)
{
    const QMutexLocker lock(&g_storesLock);
    return g_stores.value(db);
}

void forgetStatements(const Database *db)
{
    if (auto store = storeOf(db))
        store->clear();
}

bool startsWithWord(const QString &sql, QLatin1String word)
{
    return sql.startsWith(word, Qt::CaseInsensitive)
        && (sql.size() == word.size() || !sql.at(word.size()).isLetterOrNumber());
}

// A statement after which a kept statement may no longer describe its
// table (PostgreSQL refuses a kept plan whose columns changed).
bool changesSchema(const QString &sql)
{
    const QString s = sql.trimmed();
    for (QLatin1String w : {QLatin1String("CREATE"), QLatin1String("ALTER"), QLatin1String("DROP")}) {
        if (startsWithWord(s, w))
            return true;
    }
    return false;
}

// Statements worth keeping: the program's reads and writes. BEGIN, CREATE
// and the like run as they are (PostgreSQL cannot prepare them).
bool keepable(const QString &sql)
{
    for (QLatin1String w :
         {QLatin1String("SELECT"), QLatin1String("INSERT"), QLatin1String("UPDATE"), QLatin1String("DELETE")}) {
        if (startsWithWord(sql, w))
            return true;
    }
    return false;
}

} // namespace

bool isConnectionLost(const QSqlError &e)
{
    const QString native = e.nativeErrorCode();
    // Class 08: connection exception; 57P01-57P03: the server shut this
    // session down; 25P03: an idle transaction ended by the server.
    if (native.startsWith(QLatin1String("08")) || native == QLatin1String("57P01") || native == QLatin1String("57P02")
        || native == QLatin1String("57P03") || native == QLatin1String("25P03"))
        return true;
    if (!native.isEmpty())
        return false;
    // The client library's own failures carry no code.
    const QString text = (e.databaseText() + QLatin1Char(' ') + e.driverText()).toLower();
    for (const char *sign : {"server closed the connection", "no connection to the server", "terminating connection",
                             "could not receive data", "could not send data", "connection timed out",
                             "connection to server", "ssl syscall error", "eof detected"}) {
        if (text.contains(QLatin1String(sign)))
            return true;
    }
    return false;
}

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
    const int code = error.nativeErrorCode().toInt();
    if (isLockWaitOver(error))
        return Error::of(kBancoOcupado, Error::Kind::Timeout, code);
    if (isStatementTimeOver(error))
        return Error::of(kBancoLento, Error::Kind::Timeout, code);
    if (isConnectionLost(error))
        return Error::of(kConexaoPerdida, Error::Kind::Timeout, code);
    return Error::of(text, kind, code);
}

Rows::Rows(QSqlQuery query) : m_query(std::move(query)), m_record(m_query.record())
{
}

QVariant Rows::value(const QString &name) const
{
    // A kept statement knows its columns by name; QSqlRecord would compare
    // the name with each column in turn.
    const auto *kept = dynamic_cast<const detail::KeptResult *>(m_query.result());
    const int i = kept ? kept->columns().indexOf(name) : m_record.indexOf(name);
    return i < 0 ? QVariant() : m_query.value(i);
}

Database::Database(DbConfig config, QString connectionName)
    : m_config(std::move(config)), m_connectionName(std::move(connectionName))
{
}

Database::~Database()
{
    {
        const QMutexLocker lock(&g_storesLock);
        g_stores.remove(this);
    }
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
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(0, config.limits.lockMs)));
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
    {
        const QMutexLocker lock(&g_storesLock);
        g_stores.insert(this,
                        std::make_shared<detail::StatementStore>(isSqlite() ? detail::sqliteHandle(db) : nullptr));
    }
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
    if (Status s = applyLimits(); !s)
        return s;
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

Status Database::applyLimits()
{
    const DbLimits &l = m_config.limits;
    const auto ms = [](int v) { return QString::number(qMax(0, v)); };
    return exec(QStringLiteral("SELECT set_config('lock_timeout', ?, false), set_config('statement_timeout', ?, false),"
                               " set_config('idle_in_transaction_session_timeout', ?, false)"),
                {ms(l.lockMs), ms(l.statementMs), ms(l.idleTransactionMs)});
}

Status Database::reopen() const
{
    qCWarning(lcData) << "reopening the database connection";
    forgetStatements(this);
    QSqlDatabase db = connection();
    db.close();
    if (Status s = openPostgres(db, m_config); !s)
        return Error::of(kConexaoPerdida, Error::Kind::Timeout);
    m_lost = false;
    // Reopening restores what the lost session had (schema, limits); it is
    // this object's own state, not a change its callers see. A failure in
    // the middle leaves the connection lost for the next try, never a loop.
    m_reopening = true;
    Status after = const_cast<Database *>(this)->afterOpen(OpenMode::Existing);
    m_reopening = false;
    if (!after)
        m_lost = true;
    return after;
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
    // A connection lost inside a transaction took the transaction with it;
    // it is reopened only once that transaction is over.
    if (m_reopening)
        return runOnce(sql, values);
    if (m_lost && m_transactionDepth == 0) {
        if (Status s = reopen(); !s)
            return s.error();
    }
    Result<QSqlQuery> q = runOnce(sql, values);
    const bool repeatable = sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
        || sql.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive);
    if (!q && m_lost && m_transactionDepth == 0 && repeatable) {
        // Found the server gone just now: a read or a BEGIN changes nothing,
        // so it is tried once more on a new connection.
        if (Status s = reopen(); !s)
            return s.error();
        return runOnce(sql, values);
    }
    return q;
}

Result<QSqlQuery> Database::runOnce(const QString &sql, const QVariantList &values) const
{
    const auto failed = [this, &sql](const QSqlError &error) -> Result<QSqlQuery> {
        // The client library may close a connection it found broken, after
        // which every statement only says the database is not open.
        if (isPostgres() && (isConnectionLost(error) || !connection().isOpen())) {
            m_lost = true;
            forgetStatements(this);
        }
        return sqlError(error, sql);
    };
    const std::shared_ptr<detail::StatementStore> store = storeOf(this);
    // SQLite prepares a statement without values the way it runs it;
    // PostgreSQL gets those as they are.
    if (store && (!values.isEmpty() || (isSqlite() && keepable(sql)))) {
        QVariantList bound;
        bound.reserve(values.size());
        for (const QVariant &v : values)
            bound << bindable(v);
        QSqlError error;
        bool reused = false;
        std::shared_ptr<detail::Statement> s = store->prepared(connection(), sql, error, reused);
        bool ran = s && s->run(bound);
        // PostgreSQL refuses a kept plan whose table changed columns under
        // it (another terminal's schema update): outside a transaction the
        // statement is prepared afresh and run once more.
        if (s && !ran && reused && isPostgres() && m_transactionDepth == 0
            && s->lastError().nativeErrorCode() == QLatin1String("0A000")) {
            store->drop(sql, s);
            s->busy = false;
            s = store->prepared(connection(), sql, error, reused);
            ran = s && s->run(bound);
        }
        if (ran)
            return QSqlQuery(new detail::KeptResult(connection().driver(), std::move(s)));
        if (s) {
            error = s->lastError();
            // A statement that failed is prepared afresh next time: the
            // table it names may have changed under it.
            store->drop(sql, s);
            s->reset();
            s->busy = false;
        }
        return failed(error);
    }
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    bool ran = false;
    if (values.isEmpty()) {
        // Statements without values run as they are: PostgreSQL cannot
        // prepare BEGIN, CREATE and the like.
        ran = q.exec(sql);
        if (ran && changesSchema(sql))
            forgetStatements(this);
    } else if (q.prepare(sql)) {
        for (const QVariant &v : values)
            q.addBindValue(bindable(v));
        ran = q.exec();
    }
    if (ran)
        return q;
    return failed(q.lastError());
}

namespace detail {

int keptStatements(const Database &db)
{
    const auto store = storeOf(&db);
    return store ? store->size() : 0;
}

} // namespace detail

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
