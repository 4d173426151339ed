#include "data/schema.h"

#include "data/pesquisaprodutos.h"
#include "data/schemadef.h"
#include "data/schemarows.h"
#include "data/transaction.h"

#include <QSet>

namespace pdv::data {

namespace {

QSet<QString> lowerSet(const QStringList &names)
{
    QSet<QString> out;
    for (const QString &n : names)
        out.insert(n.toLower());
    return out;
}

QString createIndexSql(const IndexDef &index, bool unique)
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), index.name, index.table,
             index.columns.join(QStringLiteral(", ")));
}

// Whether rows already there repeat the index's columns (Nulls aside).
Result<bool> hasDuplicates(const Database &db, const IndexDef &index)
{
    const QString cols = index.columns.join(QStringLiteral(", "));
    QStringList notNull;
    for (const QString &c : index.columns)
        notNull << c + QStringLiteral(" IS NOT NULL");
    return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 GROUP BY %3 HAVING count(*) > 1")
                         .arg(index.table, notNull.join(QStringLiteral(" AND ")), cols));
}

// Index names are looked up first rather than created "if not exists", which
// PostgreSQL answers with a notice on the console for each one.
Result<QSet<QString>> existingIndexes(const Database &db)
{
    Result<Rows> rows = db.isPostgres()
        ? db.select(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"))
        : db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    if (!rows)
        return rows.error();
    QSet<QString> out;
    while (rows->next())
        out.insert(rows->text(0).toLower());
    return out;
}

Status createTablesAndColumns(Database &db, const SchemaDef &def, bool fresh, SchemaReport &report)
{
    const QSet<QString> existing = lowerSet(db.tables());
    for (const TableDef &table : def.tables) {
        if (!existing.contains(table.name.toLower())) {
            if (table.freshOnly && !fresh)
                continue;
            if (Status s = db.exec(table.createSql(db.engine())); !s)
                return s;
            report.createdTables << table.name;
            continue;
        }
        const QSet<QString> columns = lowerSet(db.columns(table.name));
        for (const ColumnDef &c : table.columns) {
            if (columns.contains(c.name.toLower()))
                continue;
            if (Status s = db.exec(c.addSql(db.engine(), table.name)); !s)
                return s;
            report.addedColumns << table.name + QLatin1Char('.') + c.name;
        }
    }
    Result<QSet<QString>> indexes = existingIndexes(db);
    if (!indexes)
        return indexes.error();
    for (const IndexDef &index : def.indexes) {
        if (indexes->contains(index.name.toLower()))
            continue;
        bool unique = index.unique;
        if (unique) {
            // An older database may hold repeated values: the index is then
            // made plain rather than stopping the whole schema step.
            Result<bool> repeated = hasDuplicates(db, index);
            if (!repeated)
                return repeated.error();
            if (*repeated) {
                unique = false;
                report.notes << QStringLiteral("%1 tem valores repetidos em %2: o índice %3 foi criado sem unicidade")
                                    .arg(index.table, index.columns.join(QStringLiteral(", ")), index.name);
            }
        }
        if (Status s = db.exec(createIndexSql(index, unique)); !s)
            return s;
    }
    return {};
}

} // namespace

Result<SchemaReport> createSchema(Database &db, int terminal)
{
    if (terminal < 1 || terminal > 9)
        return Error::of(QStringLiteral("Número do PDV inválido: %1 (use de 1 a 9)").arg(terminal));
    const SchemaDef &def = SchemaDef::builtin();
    if (!def.errors.isEmpty())
        return Error::of(QStringLiteral("Definição do banco de dados inválida: ")
                         + def.errors.join(QStringLiteral("; ")));

    Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    // Two terminals initialising one server at once must not both create.
    if (Status s = tx.lock(QStringLiteral("pdv_schema")); !s)
        return s.error();
    SchemaReport report;
    // A database without any table is new: it gets the tables and rows that
    // mark it as up to date for the dated migrations.
    const bool fresh = db.tables().isEmpty();
    if (Status s = createTablesAndColumns(db, def, fresh, report); !s)
        return s.error();
    if (Status s = insertFixedRows(db, terminal, fresh); !s)
        return s.error();
    if (Status s = tx.commit(); !s)
        return s.error();
    // Outside the schema's transaction: what an engine may lack (pg_trgm,
    // the right to create it) only leaves the product search unindexed.
    prepararPesquisaProdutos(db);
    return report;
}

QStringList schemaTables()
{
    QStringList out;
    for (const TableDef &t : SchemaDef::builtin().tables)
        out << t.name;
    return out;
}

QStringList schemaColumns(const QString &table)
{
    QStringList out;
    if (const TableDef *t = SchemaDef::builtin().table(table))
        for (const ColumnDef &c : t->columns)
            out << c.name;
    return out;
}

} // namespace pdv::data
