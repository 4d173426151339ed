/*
 * Adds text functions that behave alike on both engines. On a SQLite connection it registers
 * Unicode lower() and upper() and pdv_fold() on the raw handle. On PostgreSQL it creates
 * pdv_fold(text) when the database lacks it.
 */
#include "data/sqlitefunctions.h"

#include "data/database.h"
#include "data/statements.h"
#include "data/textfold.h"

#include <QVariant>

#include <sqlite3.h>

namespace pdv::data {

namespace {

// Reads the argument as UTF-8 using its byte length rather than stopping at a terminator.
QString argText(sqlite3_value *v)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// NULL in gives NULL out. Only argv[0] is read, since every function is registered with exactly
// one argument.
template <QString (*Fn)(const QString &)> void textFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, Fn(argText(argv[0])));
}

QString lowerText(const QString &s)
{
    return s.toLower();
}
QString upperText(const QString &s)
{
    return s.toUpper();
}

} // namespace

// Returns false when the connection has no SQLite handle or any registration fails. The `&&` chain
// stops at the first failure, so the functions after it are left unregistered.
bool registerSqliteFunctions(QSqlDatabase &db)
{
    sqlite3 *h = detail::sqliteHandle(db);
    if (!h)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(h, "lower", 1, flags, nullptr, textFunction<lowerText>, nullptr, nullptr)
        == SQLITE_OK
        && sqlite3_create_function(h, "upper", 1, flags, nullptr, textFunction<upperText>, nullptr, nullptr)
        == SQLITE_OK
        && sqlite3_create_function(h, "pdv_fold", 1, flags, nullptr, textFunction<foldForSearch>, nullptr, nullptr)
        == SQLITE_OK;
}

Status ensurePostgresFunctions(Database &db)
{
    // When this check itself fails, the code goes on to try creating the function.
    Result<QVariant> has = db.scalar(QStringLiteral("SELECT to_regprocedure('pdv_fold(text)') IS NOT NULL"));
    if (has && has->toBool())
        return {};
    // Without the right to create functions the searches fall back to what
    // the database has; opening still succeeds.
    Status created = db.exec(postgresFoldFunction());
    // A failure to create the function is deliberately ignored, and the call returns success
    // either way.
    Q_UNUSED(created);
    return {};
}

} // namespace pdv::data
