#pragma once

// The prepared statements of one connection (private to the data layer).
//
// A statement run again (every scanned item, every sale) is kept by its SQL
// text. On SQLite it is SQLite's own statement on the connection's handle,
// and a row is read column by column when asked, where Qt's driver would
// describe every column again and convert every value of every row on each
// run. On PostgreSQL it is a prepared QSqlQuery, so that the server
// prepares it once per connection instead of preparing and deallocating it
// around every run (three round trips become one).
//
// Callers get a QSqlQuery over a KeptResult: while that query (or a copy of
// it) lives, the statement is lent to it alone; when it goes, the
// statement is reset and free again. A second run of the same text while
// the first one's rows are still read gets a statement of its own.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <memory>

struct sqlite3;

namespace pdv::data {
class Database;
}

namespace pdv::data::detail {

// The columns of a result by name, found without regard to case; built
// once per statement rather than searched field by field on each read.
class Columns {
public:
    explicit Columns(const QSqlRecord &record);
    int indexOf(const QString &name) const;

private:
    QSqlRecord m_record;
    QHash<QString, int> m_exact;
    QHash<QString, int> m_folded;
};

// One kept statement, in its engine's form.
class Statement {
public:
    virtual ~Statement() = default;
    // Runs it with these values (in placeholder order).
    virtual bool run(const QVariantList &values) = 0;
    virtual bool next() = 0;
    virtual QVariant value(int index) const = 0;
    virtual bool isSelect() const = 0;
    virtual int rowsAffected() const = 0;
    virtual QSqlRecord record() = 0;
    // The caller is done with the rows: let them go.
    virtual void reset() = 0;
    virtual QSqlError lastError() const = 0;

    const Columns &columns();
    bool busy = false;

protected:
    // What record() and columns() answer, made once.
    std::unique_ptr<QSqlRecord> m_record;
    std::unique_ptr<Columns> m_columns;
};

// The QSqlResult through which a caller's QSqlQuery reads a kept statement.
class KeptResult final : public QSqlResult {
public:
    KeptResult(const QSqlDriver *driver, std::shared_ptr<Statement> statement);
    ~KeptResult() override;
    KeptResult(const KeptResult &) = delete;
    KeptResult &operator=(const KeptResult &) = delete;

    const Columns &columns() const { return m_statement->columns(); }

protected:
    QVariant data(int index) override { return m_statement->value(index); }
    bool isNull(int index) override { return m_statement->value(index).isNull(); }
    bool reset(const QString &) override { return false; }
    bool fetch(int index) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchLast() override { return false; }
    int size() override { return -1; }
    int numRowsAffected() override { return m_statement->rowsAffected(); }
    QSqlRecord record() const override { return m_statement->record(); }
    void detachFromResultSet() override { m_statement->reset(); }

private:
    std::shared_ptr<Statement> m_statement;
};

// Statements of one connection kept by SQL text.
class StatementStore {
public:
    // `sqlite`: the handle of a SQLite connection; null on PostgreSQL.
    explicit StatementStore(sqlite3 *sqlite) : m_sqlite(sqlite) {}

    // The kept statement of this text when it is free (`reused`); otherwise
    // a newly prepared one, kept when none is. Null (with `error`) when the
    // text does not prepare. The statement is busy until its KeptResult goes.
    std::shared_ptr<Statement> prepared(const QSqlDatabase &db, const QString &sql, QSqlError &error, bool &reused);
    // A statement that failed is prepared afresh next time.
    void drop(const QString &sql, const std::shared_ptr<Statement> &statement);
    void clear() { m_kept.clear(); }
    int size() const { return int(m_kept.size()); }

private:
    sqlite3 *m_sqlite = nullptr;
    QHash<QString, std::shared_ptr<Statement>> m_kept;
};

// The SQLite handle under a QSQLITE connection; null for another driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// How many statements the connection keeps (for tests).
int keptStatements(const Database &db);

} // namespace pdv::data::detail
