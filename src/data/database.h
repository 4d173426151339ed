#pragma once

#include "data/dbconfig.h"
#include "data/values.h"
#include "platform/result.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace pdv::data {

// The rows of one SELECT, read forward once. Fields are found by name
// without regard to case, or by position.
class Rows {
public:
    explicit Rows(QSqlQuery query);
    Rows(Rows &&) = default;
    Rows &operator=(Rows &&) = default;

    bool next() { return m_query.next(); }
    QVariant value(int index) const { return m_query.value(index); }
    QVariant value(const QString &name) const;
    bool has(const QString &name) const { return m_record.indexOf(name) >= 0; }
    int columnCount() const { return m_record.count(); }
    QString columnName(int index) const { return m_record.fieldName(index); }

    double number(int index) const { return numberOf(value(index)); }
    double number(const QString &name) const { return numberOf(value(name)); }
    qint64 integer(int index) const { return integerOf(value(index)); }
    qint64 integer(const QString &name) const { return integerOf(value(name)); }
    QString text(int index) const { return textOf(value(index)); }
    QString text(const QString &name) const { return textOf(value(name)); }
    QDate date(const QString &name) const { return dateOf(value(name)); }
    QDateTime dateTime(const QString &name) const { return dateTimeOf(value(name)); }

private:
    QSqlQuery m_query;
    QSqlRecord m_record;
};

// One connection to the terminal's database (SQLite file or PostgreSQL).
// Every statement is prepared and its values bound; SQL text never carries a
// value. Table and column names passed in come from the program's own
// constants (see identifier.h).
class Database {
public:
    enum class OpenMode { Existing, Create };

    // Existing: a SQLite file that is not there is an error (it is never
    // created behind the user's back). Create: the file, or the PostgreSQL
    // database and schema, are created when missing.
    static Result<std::unique_ptr<Database>> open(const DbConfig &config, OpenMode mode = OpenMode::Existing);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Engine engine() const { return m_config.engine; }
    bool isSqlite() const { return m_config.engine == Engine::SQLite; }
    bool isPostgres() const { return m_config.engine == Engine::PostgreSQL; }
    const DbConfig &config() const { return m_config; }
    QSqlDatabase connection() const;

    Result<Rows> select(const QString &sql, const QVariantList &values = {}) const;
    // First field of the first row; an invalid QVariant when there is no row.
    Result<QVariant> scalar(const QString &sql, const QVariantList &values = {}) const;
    Result<bool> exists(const QString &sql, const QVariantList &values = {}) const;
    Status exec(const QString &sql, const QVariantList &values = {});
    // Rows changed by an INSERT, UPDATE or DELETE.
    Result<int> execCount(const QString &sql, const QVariantList &values = {});

    bool hasTable(const QString &table) const;
    bool hasColumn(const QString &table, const QString &column) const;
    QStringList columns(const QString &table) const;
    QStringList tables() const;

    bool inTransaction() const { return m_transactionDepth > 0; }

    // True once a statement found the server gone; the next statement run
    // outside a transaction (a new transaction's BEGIN included) first
    // reopens the connection, within the limit on connecting.
    bool connectionLost() const { return m_lost; }

    // Test hook: before each statement runs, the injector may return an error
    // text, and the statement then fails with it without running.
    using FaultInjector = std::function<std::optional<QString>(const QString &sql)>;
    void setFaultInjector(FaultInjector injector) { m_faults = std::move(injector); }

    // Number of statements run so far (for benchmarks and tests).
    qint64 statementCount() const { return m_statements; }

private:
    friend class Transaction;
    explicit Database(DbConfig config, QString connectionName);
    Result<QSqlQuery> run(const QString &sql, const QVariantList &values) const;
    Result<QSqlQuery> runOnce(const QString &sql, const QVariantList &values) const;
    Status afterOpen(OpenMode mode);
    Status applyLimits();
    Status reopen() const;

    DbConfig m_config;
    QString m_connectionName;
    int m_transactionDepth = 0;
    mutable bool m_lost = false;
    mutable bool m_reopening = false;
    FaultInjector m_faults;
    mutable qint64 m_statements = 0;
};

// An error from the driver, classified (missing column, missing table; a
// wait that ran past its limit or a lost connection as Timeout, with a
// message that tells the operator to try again).
Error sqlError(const QSqlError &error, const QString &sql);

// The server is gone or closed this session (restart, network cut, idle
// transaction ended by the server): the connection must be reopened.
bool isConnectionLost(const QSqlError &error);

// The messages of a wait past its limit and of a lost connection.
inline const QString kBancoOcupado =
    QStringLiteral("O banco de dados está ocupado por outro terminal e o tempo de espera acabou. Tente novamente.");
inline const QString kBancoLento =
    QStringLiteral("O banco de dados não respondeu dentro do tempo limite. Tente novamente.");
inline const QString kConexaoPerdida = QStringLiteral("A conexão com o banco de dados foi perdida. Tente novamente.");

} // namespace pdv::data
