/*
 * Builds SQL from table and column names to find the next code, the next sequence number, a single
 * setting or rows for a list. Every name is checked with isSafeIdentifier before it is written
 * into the statement text, while values are bound. Each function returns an Error for a bad name
 * or a failed query, and otherwise returns the computed value.
 */
#include "data/codes.h"

#include "data/identifier.h"

namespace pdv::data {

namespace {

Error badIdentifier(const QString &name)
{
    return Error::of(QStringLiteral("Nome de tabela ou coluna inválido: %1").arg(name));
}

// Stops at the first name that fails the check and hands that name back in bad for the error
// message.
bool identifiersOk(std::initializer_list<QString> names, QString &bad)
{
    for (const QString &n : names) {
        if (!isSafeIdentifier(n)) {
            bad = n;
            return false;
        }
    }
    return true;
}

const QString kConfigTable = QStringLiteral("configuracoes_pdv");

// A setting as the field helpers read it: a decimal with a comma ("2,5"),
// since they take "." for a thousands mark and would read "2.5" as 25.
QString settingText(const QVariant &v)
{
    // Only Double and Float values are reformatted. Null values and every other type are returned
    // just as textOf gives them.
    const int type = v.isValid() ? v.metaType().id() : QMetaType::UnknownType;
    if (v.isNull() || (type != QMetaType::Double && type != QMetaType::Float))
        return textOf(v);
    QString t = textOf(v);
    // When the text has an exponent, as for 1e-07, the value is written with 15 decimals,
    // "0.000000100000000", and then trimmed to "0.0000001".
    if (t.contains(QLatin1Char('e'))) {
        // Very small or large: written out in full, without the exponent.
        t = QString::number(v.toDouble(), 'f', 15);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // The point becomes a comma, so 2.5 is returned as "2,5".
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

qint64 nextCodeAfter(qint64 max)
{
    // A maximum just below a reserved code skips over it: 99998 gives 100000, not 99999. Any other
    // value just adds one.
    switch (max) {
    case 99998:
        return 100000;
    case 999998:
        return 1000000;
    case 9999998:
        return 10000000;
    default:
        return max + 1;
    }
}

Result<QString> Proximo_Codigo(const Database &db, const QString &column, const QString &table,
                               const Condition &condition)
{
    QString bad;
    if (!identifiersOk({column, table}, bad))
        return badIdentifier(bad);
    // The reserved codes are left out of MAX so they never become the base. Any extra condition is
    // appended in parentheses, with its values bound.
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 <> 99999 AND %1 <> 999999 AND %1 <> 9999999")
                      .arg(column, table);
    if (!condition.sql.isEmpty())
        sql += QStringLiteral(" AND (") + condition.sql + QLatin1Char(')');
    Result<QVariant> max = db.scalar(sql, condition.values);
    if (!max)
        return max.error();
    return QString::number(nextCodeAfter(integerOf(*max)));
}

Result<qint64> Proximo_Sequencial(const Database &db, const QString &column, const QString &table,
                                  const QString &keyColumn, const QVariant &keyValue)
{
    QString bad;
    if (!identifiersOk({column, table, keyColumn}, bad))
        return badIdentifier(bad);
    Result<QVariant> max = db.scalar(
        QStringLiteral("SELECT MAX(%1) AS nCodigo FROM %2 WHERE %3 = ?").arg(column, table, keyColumn), {keyValue});
    if (!max)
        return max.error();
    // When no row matches the key, MAX is Null and the sequence starts at 1.
    if (max->isNull() || !max->isValid())
        return qint64(1);
    return integerOf(*max) + 1;
}

Result<qint64> Proximo_Codigo_Conexao(const Database &db, const QString &column, const QString &table)
{
    QString bad;
    if (!identifiersOk({column, table}, bad))
        return badIdentifier(bad);
    Result<QVariant> max = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
    if (!max)
        return max.error();
    // An empty table gives a Null MAX, so numbering starts at 1.
    if (max->isNull() || !max->isValid())
        return qint64(1);
    return integerOf(*max) + 1;
}

Result<QString> Ler_Configuracao(const Database &db, const QString &table, const QString &column, int terminal)
{
    QString bad;
    if (!identifiersOk({column, table}, bad))
        return badIdentifier(bad);
    // Only the terminal configuration table, compared case-insensitively, is filtered by
    // Numero_PDV, and only with a positive terminal number. Every other read takes the first row
    // returned.
    Result<QVariant> v = (table.toLower() == kConfigTable && terminal > 0)
        ? db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Numero_PDV = ? LIMIT 1").arg(column, table), {terminal})
        : db.scalar(QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(column, table));
    if (!v)
        return v.error();
    return settingText(*v);
}

Result<QString> Ler_Configuracao(const DbConfig &server, const QString &table, const QString &column, int terminal)
{
    Result<std::unique_ptr<Database>> db = Database::open(server);
    // A server database that cannot be opened yields an empty string rather than an error, so
    // callers see it like an unset setting.
    if (!db)
        return QString();
    return Ler_Configuracao(**db, table, column, terminal);
}

Result<QList<ListItem>> Preencher_Lista(const Database &db, const QString &displayColumn, const QString &table,
                                        const QString &idColumn, bool sorted)
{
    QString bad;
    // idColumn is optional and is checked only when given. The error names whichever name failed.
    if (!identifiersOk({displayColumn, table}, bad) || (!idColumn.isEmpty() && !isSafeIdentifier(idColumn)))
        return badIdentifier(bad.isEmpty() ? idColumn : bad);
    QString sql = QStringLiteral("SELECT ") + displayColumn;
    if (!idColumn.isEmpty())
        sql += QLatin1Char(',') + idColumn;
    sql += QStringLiteral(" FROM ") + table;
    if (sorted)
        sql += QStringLiteral(" ORDER BY ") + displayColumn;
    Result<Rows> rows = db.select(sql);
    if (!rows)
        return rows.error();
    QList<ListItem> items;
    while (rows->next())
        items.append(ListItem{rows->text(0), idColumn.isEmpty() ? QVariant() : rows->value(1)});
    return items;
}

} // namespace pdv::data
