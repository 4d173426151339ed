/*
 * Parses the declarative schema text into tables, columns and indexes, and turns column
 * declarations into SQL for SQLite or PostgreSQL. parse joins indented continuation lines onto the
 * statement above, hands each statement to the Parser according to the current section header, and
 * checks index columns only after every table is known. Errors are gathered in SchemaDef::errors
 * rather than stopping the parse; builtin parses the generated text once and createSchema refuses
 * to run while any error remains.
 */
#include "data/schemadef.h"

#include "data/identifier.h"
#include "schema_text.h" // generated from schema/tables.txt

#include <QRegularExpression>

namespace pdv::data {

namespace {

const QStringList &knownTypes()
{
    // Types are matched after lowercasing, so the text may write them in any case.
    static const QStringList types = {
        QStringLiteral("text"), QStringLiteral("varchar"), QStringLiteral("char"),
        QStringLiteral("memo"), QStringLiteral("numeric"), QStringLiteral("double"),
        QStringLiteral("long"), QStringLiteral("integer"), QStringLiteral("datetime"),
        QStringLiteral("date"), QStringLiteral("counter"), QStringLiteral("autoincrement"),
    };
    return types;
}

// "Name Type", "Name Type(n)", "Name Type NOT NULL", each optionally followed
// by a remark in parentheses ("(type changed)", "(back office)").
const QRegularExpression &columnPattern()
{
    // Captures: 1 name, 2 type, 3 size, 4 NOT NULL; the trailing parenthesised remark is matched
    // and dropped, as in "Preco numeric NOT NULL (type changed)".
    static const QRegularExpression re(
        QStringLiteral(
            R"(^([A-Za-z_][A-Za-z0-9_]*)\s+([A-Za-z]+)\s*(?:\(\s*(\d+)\s*\))?\s*(NOT\s+NULL)?\s*(?:\([A-Za-z ]+\))?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// "Name: Table (Column, Column)", optionally followed by "unique"
const QRegularExpression &indexPattern()
{
    // Captures: 1 index name, 2 table, 3 comma-separated columns, 4 "unique".
    static const QRegularExpression re(
        QStringLiteral(R"(^([A-Za-z0-9_]+)\s*:\s*([A-Za-z0-9_]+)\s*\(([A-Za-z0-9_,\s]+)\)\s*(unique)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

struct Parser {
    SchemaDef out;
    // Statements before any section header count as plain tables.
    enum class Section { Tables, FreshTables, Indexes } section = Section::Tables;

    void fail(int line, const QString &what) { out.errors << QStringLiteral("line %1: %2").arg(line).arg(what); }

    // One table may be declared in several places; every declaration merges into the first entry,
    // whose spelling is kept.
    TableDef &tableNamed(const QString &name)
    {
        for (TableDef &t : out.tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return t;
        out.tables.append(TableDef{name, {}});
        return out.tables.last();
    }

    void addColumn(TableDef &table, ColumnDef column)
    {
        // A later declaration of the same column (any case) gives its type:
        // that is how a type change is written; a text keeps the wider size.
        for (ColumnDef &c : table.columns) {
            if (c.name.compare(column.name, Qt::CaseInsensitive) == 0) {
                if (c.isText() && column.isText()) {
                    // Text never narrows: a value that fitted must still fit.
                    const bool wider = column.size == 0 || (c.size != 0 && column.size > c.size);
                    if (wider) {
                        c.type = column.type;
                        c.size = column.size;
                    }
                } else {
                    c.type = column.type;
                    c.size = column.size;
                }
                // NOT NULL, once declared for a column, is never dropped by a later declaration.
                c.notNull = c.notNull || column.notNull;
                return;
            }
        }
        table.columns.append(std::move(column));
    }

    void table(int line, const QString &text)
    {
        const int colon = text.indexOf(QLatin1Char(':'));
        const QString name = text.left(colon).trimmed();
        if (colon < 0 || !isSafeIdentifier(name))
            return fail(line, QStringLiteral("bad table name"));
        TableDef &t = tableNamed(name);
        // Any declaration under [new database] marks the whole table fresh-only, and nothing
        // clears the flag.
        if (section == Section::FreshTables)
            t.freshOnly = true;
        // Empty parts are skipped, so the commas added when continuation lines are joined create
        // no bogus columns.
        const QStringList parts = text.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &raw : parts) {
            const QRegularExpressionMatch m = columnPattern().match(raw.trimmed());
            // A bad column is reported and skipped; the rest of the line is still read.
            if (!m.hasMatch() || !knownTypes().contains(m.captured(2).toLower())) {
                fail(line, QStringLiteral("bad column \"%1\"").arg(raw.trimmed()));
                continue;
            }
            ColumnDef c;
            c.name = m.captured(1);
            c.type = m.captured(2).toLower();
            // A missing size captures as empty, which toInt reads as 0, the unbounded size.
            c.size = m.captured(3).toInt();
            c.notNull = !m.captured(4).isEmpty();
            addColumn(t, std::move(c));
        }
    }

    void index(int line, const QString &text)
    {
        const QRegularExpressionMatch m = indexPattern().match(text);
        if (!m.hasMatch())
            return fail(line, QStringLiteral("bad index"));
        IndexDef i{m.captured(1), m.captured(2), {}, !m.captured(4).isEmpty()};
        for (const QString &c : m.captured(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
            i.columns << c.trimmed();
        out.indexes.append(i);
    }

    void statement(int line, const QString &text)
    {
        // The section decides the meaning: the two table sections share one syntax, only the index
        // section differs.
        if (section != Section::Indexes)
            table(line, text);
        else
            index(line, text);
    }
};

} // namespace

bool ColumnDef::isCounter() const
{
    return type == QLatin1String("counter") || type == QLatin1String("autoincrement");
}

bool ColumnDef::isText() const
{
    return type == QLatin1String("text") || type == QLatin1String("varchar") || type == QLatin1String("char")
        || type == QLatin1String("memo");
}

bool ColumnDef::isNumber() const
{
    return type == QLatin1String("numeric") || type == QLatin1String("double") || type == QLatin1String("long")
        || type == QLatin1String("integer") || isCounter();
}

bool ColumnDef::isDate() const
{
    return type == QLatin1String("date") || type == QLatin1String("datetime");
}

QString ColumnDef::sqlType(Engine engine, bool adding) const
{
    const bool pg = engine == Engine::PostgreSQL;
    if (type == QLatin1String("memo"))
        return pg ? QStringLiteral("text") : QStringLiteral("TEXT");
    if (isText()) {
        if (!pg)
            return QStringLiteral("TEXT");
        return size > 0 ? QStringLiteral("varchar(%1)").arg(size) : QStringLiteral("text");
    }
    if (isCounter()) {
        if (pg)
            return QStringLiteral("integer generated by default as identity");
        // SQLite refuses ALTER TABLE ADD COLUMN with PRIMARY KEY, so an added counter is a plain
        // integer.
        return adding ? QStringLiteral("INTEGER") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    if (type == QLatin1String("long") || type == QLatin1String("integer"))
        return pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    if (type == QLatin1String("datetime"))
        return pg ? QStringLiteral("timestamp") : QStringLiteral("TEXT");
    if (type == QLatin1String("date"))
        return pg ? QStringLiteral("date") : QStringLiteral("TEXT");
    // numeric, double and any other type land here as floating point.
    return pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
}

QString ColumnDef::addSql(Engine engine, const QString &table) const
{
    // Added columns never carry NOT NULL, so adding to a table that already has rows cannot fail
    // on it.
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, name, sqlType(engine, true));
}

QString TableDef::createSql(Engine engine) const
{
    QStringList out;
    for (const ColumnDef &c : columns) {
        QString col = c.name + QLatin1Char(' ') + c.sqlType(engine, false);
        if (c.notNull)
            col += QStringLiteral(" NOT NULL");
        out << col;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(name, out.join(QStringLiteral(", ")));
}

const ColumnDef *TableDef::column(const QString &name) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    // Lookups ignore case, as the parser does; nullptr when no column has the name.
    return nullptr;
}

const TableDef *SchemaDef::table(const QString &name) const
{
    for (const TableDef &t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

SchemaDef SchemaDef::parse(const QString &text)
{
    Parser p;
    // A line that begins with white space continues the declaration above it.
    QString pending;
    int pendingLine = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto flush = [&] {
        if (!pending.trimmed().isEmpty())
            p.statement(pendingLine, pending.trimmed());
        pending.clear();
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // An unindented line ends the pending statement; flushing first parses it under the
        // section it was written in, before a header can change the section.
        if (!line.at(0).isSpace()) {
            flush();
            if (trimmed.compare(QLatin1String("[tables]"), Qt::CaseInsensitive) == 0) {
                p.section = Parser::Section::Tables;
                continue;
            }
            if (trimmed.compare(QLatin1String("[new database]"), Qt::CaseInsensitive) == 0) {
                p.section = Parser::Section::FreshTables;
                continue;
            }
            if (trimmed.compare(QLatin1String("[indexes]"), Qt::CaseInsensitive) == 0) {
                p.section = Parser::Section::Indexes;
                continue;
            }
            pending = trimmed;
            // Line numbers are 1-based for the error messages.
            pendingLine = i + 1;
        } else {
            // Continuations are joined with a comma: "Produto: Codigo long" then "  Nome
            // varchar(60)" become "Produto: Codigo long, Nome varchar(60)".
            if (!pending.endsWith(QLatin1Char(',')))
                pending += QLatin1Char(',');
            pending += QLatin1Char(' ') + trimmed;
        }
    }
    flush();
    // Index columns are checked only after the whole text is read, so indexes may name tables
    // declared after them.
    for (const IndexDef &i : p.out.indexes) {
        const TableDef *t = p.out.table(i.table);
        for (const QString &c : i.columns)
            if (!t || !t->column(c))
                p.out.errors << QStringLiteral("index %1: no column %2.%3").arg(i.name, i.table, c);
    }
    return p.out;
}

const SchemaDef &SchemaDef::builtin()
{
    // Parsed on the first call only; later calls return the same object, errors included.
    static const SchemaDef schema = parse(QString::fromUtf8(kSchemaText));
    return schema;
}

} // namespace pdv::data
