/*
 * Keeps prepared statements per connection, keyed by their SQL text. `Statement` has two backends:
 * Qt's query for PostgreSQL and SQLite's own API. `StatementStore::prepared` hands out a kept
 * statement marked `busy`, or prepares a new one. `KeptResult` shows a statement to Qt as a
 * forward-only `QSqlResult` and, on destruction, resets it and clears `busy` so it can be handed
 * out again.
 */
#include "data/statements.h"

#include <QSqlDriver>
#include <QSqlField>

#include <sqlite3.h>

namespace pdv::data::detail {

namespace {

// Kept statements per connection: enough for every statement of a sale, an
// item and the screens around them; past that the store starts again.
constexpr qsizetype kKeptStatements = 256;

// A prepared statement of Qt's driver (PostgreSQL). Its rows come whole
// with the answer: read one row at a time, Qt's driver would lose them when
// another statement ran on the connection before the last row was read.
class QtStatement final : public Statement {
public:
    explicit QtStatement(const QSqlDatabase &db) : m_query(db) { m_query.setForwardOnly(false); }

    bool prepare(const QString &sql) { return m_query.prepare(sql); }

    // Values bind by position, starting at 0.
    bool run(const QVariantList &values) override
    {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        return m_query.exec();
    }
    bool next() override { return m_query.next(); }
    QVariant value(int index) const override { return m_query.value(index); }
    bool isSelect() const override { return m_query.isSelect(); }
    int rowsAffected() const override { return m_query.numRowsAffected(); }
    // The record is built once and then reused for the life of the query.
    QSqlRecord record() override
    {
        if (!m_record)
            m_record = std::make_unique<QSqlRecord>(m_query.record());
        return *m_record;
    }
    void reset() override { m_query.finish(); }
    QSqlError lastError() const override { return m_query.lastError(); }

private:
    QSqlQuery m_query;
};

// A statement of SQLite itself. Values are bound and read back as Qt's
// SQLite driver binds and reads them, so callers see the same values.
class SqliteStatement final : public Statement {
public:
    explicit SqliteStatement(sqlite3 *db) : m_db(db) {}
    // Finalizing a statement that was never prepared (a null pointer) does nothing.
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Rejects text that prepares to no statement, such as blanks or a comment alone. Also rejects
    // text with more than one statement: "SELECT 1; SELECT 2" fails, while "SELECT 1;" passes
    // because only blanks follow it.
    bool prepare(const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, &tail) != SQLITE_OK)
            return fail();
        if (!m_stmt)
            return fail(QStringLiteral("Nenhum comando no texto"));
        if (tail && !QByteArray(tail).trimmed().isEmpty())
            return fail(QStringLiteral("Unable to execute multiple statements at a time"));
        return true;
    }

    // Steps once right away, so errors show up in `run`. A first row found that way is held back
    // via `m_firstRow` for the first `next()`. The number of values must equal the number of
    // parameters exactly.
    bool run(const QVariantList &values) override
    {
        m_error = QSqlError();
        m_row = false;
        m_firstRow = false;
        sqlite3_reset(m_stmt);
        if (values.size() != sqlite3_bind_parameter_count(m_stmt))
            return fail(QStringLiteral("Parameter count mismatch"));
        for (int i = 0; i < values.size(); ++i) {
            if (bind(i + 1, values.at(i)) != SQLITE_OK)
                return fail();
        }
        const int r = sqlite3_step(m_stmt);
        if (r == SQLITE_ROW) {
            m_row = true;
            m_firstRow = true;
        } else if (r != SQLITE_DONE) {
            return fail();
        }
        m_changes = sqlite3_changes(m_db);
        return true;
    }

    // The first call only hands out the row `run` already reached. After that each call steps, and
    // a stepping error is recorded in `m_error` and ends the rows.
    bool next() override
    {
        if (m_firstRow) {
            m_firstRow = false;
            return true;
        }
        if (!m_row)
            return false;
        const int r = sqlite3_step(m_stmt);
        m_row = r == SQLITE_ROW;
        if (r != SQLITE_ROW && r != SQLITE_DONE)
            fail();
        return m_row;
    }

    QVariant value(int index) const override
    {
        // No value before the first `next()` or after the last row, so reading columns works only
        // on a row that was handed out.
        if (!m_row || m_firstRow || index < 0 || index >= sqlite3_column_count(m_stmt))
            return QVariant();
        switch (sqlite3_column_type(m_stmt, index)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(m_stmt, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_stmt, index);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, index)),
                              sqlite3_column_bytes(m_stmt, index));
        case SQLITE_NULL:
            // SQL NULL becomes a null variant typed as text. Other text is read back as UTF-16 and
            // sized in QChars.
            return QVariant(QMetaType::fromType<QString>());
        default:
            return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(m_stmt, index)),
                           sqlite3_column_bytes16(m_stmt, index) / int(sizeof(QChar)));
        }
    }

    bool isSelect() const override { return sqlite3_column_count(m_stmt) > 0; }

    // The record is rebuilt only when the column count has changed. Clearing `m_columns` at the
    // same time makes `columns()` rebuild its name lookup to match.
    QSqlRecord record() override
    {
        // A statement SQLite prepared again after a change of schema may
        // have other columns.
        const int count = sqlite3_column_count(m_stmt);
        if (!m_record || m_record->count() != count) {
            m_columns.reset();
            m_record = std::make_unique<QSqlRecord>();
            for (int i = 0; i < count; ++i) {
                // Named as Qt's driver names them: without double quotes
                // and without what comes before the last dot.
                QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, i)).remove(QLatin1Char('"'));
                // For example, a column named `"Venda"."Total"` becomes Total.
                m_record->append(QSqlField(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1)));
            }
        }
        return *m_record;
    }

    int rowsAffected() const override { return m_changes; }

    void reset() override
    {
        sqlite3_reset(m_stmt);
        m_row = false;
        m_firstRow = false;
    }

    QSqlError lastError() const override { return m_error; }

private:
    // SQLite parameter positions start at 1. Bool is bound as an int, UInt widens to int64, and
    // any type not listed, such as dates, is bound as the text `toString()` gives.
    int bind(int position, const QVariant &v)
    {
        if (isNullValue(v))
            return sqlite3_bind_null(m_stmt, position);
        switch (v.metaType().id()) {
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob(m_stmt, position, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            return sqlite3_bind_int(m_stmt, position, v.toInt());
        case QMetaType::Double:
            return sqlite3_bind_double(m_stmt, position, v.toDouble());
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(m_stmt, position, v.toLongLong());
        default: {
            const QString s = v.toString();
            return sqlite3_bind_text16(m_stmt, position, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
        }
        }
    }

    // Null as Qt's drivers take it: a null variant, or a null text.
    static bool isNullValue(const QVariant &v)
    {
        if (v.isNull())
            return true;
        switch (v.metaType().id()) {
        case QMetaType::QString:
            return v.toString().isNull();
        case QMetaType::QByteArray:
            return v.toByteArray().isNull();
        default:
            return false;
        }
    }

    // Without a text, the error takes SQLite's message and its primary code (the low byte of the
    // extended code). With a text, it has no code. Either way the row state is cleared, so
    // `next()` returns false afterwards.
    bool fail(const QString &text = {})
    {
        const int code = text.isEmpty() ? sqlite3_extended_errcode(m_db) & 0xff : -1;
        const QString message = text.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_db)) : text;
        m_error = QSqlError(message, message, QSqlError::StatementError, code >= 0 ? QString::number(code) : QString());
        m_row = false;
        m_firstRow = false;
        return false;
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_row = false; // on a row (the first one possibly not handed out yet)
    bool m_firstRow = false; // the row the run stepped to, not yet handed out
    int m_changes = 0;
    QSqlError m_error;
};

} // namespace

// Keeps an exact map and a case-folded map from name to index. Going backwards means an earlier
// column overwrites a later one of the same name.
Columns::Columns(const QSqlRecord &record) : m_record(record)
{
    // From the last column back, so that of two columns with one name the
    // first is found, as QSqlRecord finds it.
    for (int i = m_record.count() - 1; i >= 0; --i) {
        const QString name = m_record.fieldName(i);
        m_exact.insert(name, i);
        m_folded.insert(name.toCaseFolded(), i);
    }
}

// Looks up the exact name first, then the case-folded one, so "TOTAL" finds Total. An unknown name
// without a dot gives -1.
int Columns::indexOf(const QString &name) const
{
    if (auto it = m_exact.constFind(name); it != m_exact.cend())
        return *it;
    if (auto it = m_folded.constFind(name.toCaseFolded()); it != m_folded.cend())
        return *it;
    // "table.column" names are QSqlRecord's own business.
    return name.contains(QLatin1Char('.')) ? m_record.indexOf(name) : -1;
}

// `record()` is called first because on SQLite it may clear `m_columns` when the columns changed.
// The lookup is then built lazily from the current record.
const Columns &Statement::columns()
{
    const QSqlRecord r = record(); // may start the record again (SQLite)
    if (!m_columns)
        m_columns = std::make_unique<Columns>(r);
    return *m_columns;
}

// Starts active and before the first row. It offers forward reading only.
KeptResult::KeptResult(const QSqlDriver *driver, std::shared_ptr<Statement> statement)
    : QSqlResult(driver), m_statement(std::move(statement))
{
    setForwardOnly(true);
    setSelect(m_statement->isSelect());
    setActive(true);
    setAt(QSql::BeforeFirstRow);
}

// Makes the statement available to the next caller of `prepared` with the same SQL.
KeptResult::~KeptResult()
{
    m_statement->reset();
    m_statement->busy = false;
}

// Only the row right after the current one can be fetched; any other index fails.
bool KeptResult::fetch(int index)
{
    return index == at() + 1 && fetchNext();
}

bool KeptResult::fetchNext()
{
    if (!m_statement->next())
        return false;
    // From before the first row (a negative position) the position becomes 0; otherwise it moves
    // up by one.
    setAt(at() < 0 ? 0 : at() + 1);
    return true;
}

bool KeptResult::fetchFirst()
{
    return at() == QSql::BeforeFirstRow && fetchNext();
}

// A kept statement is reused only while no result holds it. When the same SQL is needed again
// while its statement is busy (nested use), a new statement is prepared and returned without being
// kept, and `reused` is false. When a new SQL text arrives and the store holds 256 entries, the
// whole store is emptied. Statements still held elsewhere live on through their shared pointers.
std::shared_ptr<Statement> StatementStore::prepared(const QSqlDatabase &db, const QString &sql, QSqlError &error,
                                                    bool &reused)
{
    const auto kept = m_kept.constFind(sql);
    reused = kept != m_kept.cend() && !(*kept)->busy;
    if (reused) {
        (*kept)->busy = true;
        return *kept;
    }
    std::shared_ptr<Statement> s;
    if (m_sqlite) {
        auto own = std::make_shared<SqliteStatement>(m_sqlite);
        if (!own->prepare(sql)) {
            error = own->lastError();
            return nullptr;
        }
        s = own;
    } else {
        auto own = std::make_shared<QtStatement>(db);
        if (!own->prepare(sql)) {
            error = own->lastError();
            return nullptr;
        }
        s = own;
    }
    // Only SQL with no entry yet is stored, so the busy kept statement stays the cached one.
    if (kept == m_kept.cend()) {
        if (m_kept.size() >= kKeptStatements)
            m_kept.clear();
        m_kept.insert(sql, s);
    }
    s->busy = true;
    return s;
}

// Erases the entry only if it is this very statement, so dropping an unkept duplicate leaves the
// kept one in place.
void StatementStore::drop(const QString &sql, const std::shared_ptr<Statement> &statement)
{
    const auto kept = m_kept.constFind(sql);
    if (kept != m_kept.cend() && *kept == statement)
        m_kept.erase(kept);
}

// Gives the raw handle only when the driver's handle is of type "sqlite3*". For other drivers, or
// a database with no driver, it returns null.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

} // namespace pdv::data::detail
