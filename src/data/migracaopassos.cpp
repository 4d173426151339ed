#include "data/migracaopassos.h"

#include "data/schemadef.h"

#include <QRegularExpression>

namespace pdv::data::migracao {

namespace {

const TableDef *declarada(Contexto &ctx, const QString &table)
{
    return ctx.esquema.table(table);
}

Result<ColumnDef> colunaDeclarada(Contexto &ctx, const QString &table, const QString &column)
{
    const TableDef *t = declarada(ctx, table);
    const ColumnDef *c = t ? t->column(column) : nullptr;
    if (!c)
        return Error::of(QStringLiteral("a coluna %1.%2 não está na definição do banco").arg(table, column));
    return *c;
}

// "Text(10)", "Double", "Long": a type as the schema text writes it.
Result<ColumnDef> colunaDoTipo(const QString &column, const QString &type)
{
    static const QRegularExpression re(QStringLiteral(R"(^([A-Za-z]+)\s*(?:\((\d+)\))?$)"));
    const QRegularExpressionMatch m = re.match(type.trimmed());
    if (!m.hasMatch())
        return Error::of(QStringLiteral("tipo inválido: %1").arg(type));
    ColumnDef c;
    c.name = column;
    c.type = m.captured(1).toLower();
    c.size = m.captured(2).toInt();
    return c;
}

Result<bool> linhaExiste(Contexto &ctx, const QString &table, const QStringList &columns, const QVariantList &values,
                         int key)
{
    QStringList conds;
    QVariantList binds;
    for (int i = 0; i < key && i < columns.size(); ++i) {
        conds << columns.at(i) + QStringLiteral(" = ?");
        binds << values.at(i);
    }
    return ctx.db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, conds.join(QStringLiteral(" AND "))),
                         binds);
}

// A base table of an older layout may lack a declared column a row fills.
Status colunasDaLinha(Contexto &ctx, const QString &table, const QStringList &columns)
{
    for (const QString &c : columns)
        if (Result<bool> added = adicionarColuna(ctx, table, c); !added)
            return added.error();
    return {};
}

Status inserirLinha(Contexto &ctx, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return ctx.db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       values);
}

} // namespace

Error falha(const QString &what, const Error &cause)
{
    return Error{what + QStringLiteral(": ") + cause.message, cause.kind, cause.code};
}

Status criarTabela(Contexto &ctx, const QString &table)
{
    if (ctx.db.hasTable(table))
        return {};
    const TableDef *t = declarada(ctx, table);
    if (!t)
        return Error::of(QStringLiteral("a tabela %1 não está na definição do banco").arg(table));
    return ctx.db.exec(t->createSql(ctx.db.engine()));
}

Status criarTabelaDe(Contexto &ctx, const QString &table, const QString &columns)
{
    if (ctx.db.hasTable(table))
        return {};
    TableDef t{table, {}};
    for (const QString &item : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString definicao = item.trimmed(); // "Name Type"
        const int space = definicao.indexOf(QLatin1Char(' '));
        Result<ColumnDef> c = colunaDoTipo(definicao.left(space), definicao.mid(space + 1));
        if (!c)
            return c.error();
        t.columns << *c;
    }
    return ctx.db.exec(t.createSql(ctx.db.engine()));
}

Result<bool> adicionarColuna(Contexto &ctx, const QString &table, const QString &column, const QString &type)
{
    if (!ctx.db.hasTable(table) || ctx.db.hasColumn(table, column))
        return false;
    Result<ColumnDef> c = type.isEmpty() ? colunaDeclarada(ctx, table, column) : colunaDoTipo(column, type);
    if (!c)
        return c.error();
    if (Status s = ctx.db.exec(c->addSql(ctx.db.engine(), table)); !s)
        return s.error();
    return true;
}

Status removerColuna(Contexto &ctx, const QString &table, const QString &column)
{
    if (!ctx.db.hasColumn(table, column))
        return {};
    // SQLite keeps no table without a column: the last one stays (on both
    // engines, so they end alike).
    if (ctx.db.columns(table).size() < 2)
        return {};
    return ctx.db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
}

Result<qint64> contar(Contexto &ctx, const QString &table)
{
    Result<QVariant> n = ctx.db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    if (!n)
        return n.error();
    return integerOf(*n);
}

Result<bool> copiarTabela(Contexto &ctx, const QString &from, const QString &to)
{
    if (ctx.db.hasTable(to))
        return false;
    if (!ctx.db.hasTable(from))
        return Error::of(QStringLiteral("a tabela %1 não existe").arg(from), Error::Kind::UndefinedTable);
    Result<qint64> before = contar(ctx, from);
    if (!before)
        return before.error();
    if (Status s = ctx.db.exec(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(to, from)); !s)
        return s.error();
    Result<qint64> after = contar(ctx, to);
    if (!after)
        return after.error();
    if (*after != *before)
        return Error::of(
            QStringLiteral("a cópia %1 tem %2 linhas e %3 tem %4").arg(to).arg(*after).arg(from).arg(*before));
    return true;
}

Status soltarTabela(Contexto &ctx, const QString &table)
{
    if (!ctx.db.hasTable(table))
        return {};
    return ctx.db.exec(QStringLiteral("DROP TABLE %1").arg(table));
}

Passo tabela(const QString &table)
{
    return [table](Contexto &ctx) { return criarTabela(ctx, table); };
}

Passo coluna(const QString &table, const QString &column)
{
    return [table, column](Contexto &ctx) -> Status {
        Result<bool> added = adicionarColuna(ctx, table, column);
        return added ? Status{} : Status{added.error()};
    };
}

namespace {

// Adds the column and, only when it was added here, sets it in the rows.
Passo colunaPreenchida(const QString &table, const QString &column, const QString &expression,
                       const QVariantList &values, const QString &where)
{
    return [table, column, expression, values, where](Contexto &ctx) -> Status {
        Result<bool> added = adicionarColuna(ctx, table, column);
        if (!added)
            return added.error();
        if (!*added)
            return {};
        QString sql = QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, expression);
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return ctx.db.exec(sql, values);
    };
}

} // namespace

Passo coluna(const QString &table, const QString &column, const QVariant &value, const QString &where)
{
    return colunaPreenchida(table, column, QStringLiteral("?"), {value}, where);
}

Passo colunaCalculada(const QString &table, const QString &column, const QString &expression, const QString &where)
{
    return colunaPreenchida(table, column, expression, {}, where);
}

Passo colunaDeTrabalho(const QString &table, const QString &column, const QString &type)
{
    return [table, column, type](Contexto &ctx) -> Status {
        Result<bool> added = adicionarColuna(ctx, table, column, type);
        return added ? Status{} : Status{added.error()};
    };
}

Passo colunas(const QString &table, const QStringList &columns)
{
    return [table, columns](Contexto &ctx) -> Status {
        for (const QString &c : columns)
            if (Result<bool> added = adicionarColuna(ctx, table, c); !added)
                return added.error();
        return {};
    };
}

Passo semColuna(const QString &table, const QString &column)
{
    return [table, column](Contexto &ctx) { return removerColuna(ctx, table, column); };
}

Passo novoTipo(const QString &table, const QString &column)
{
    return [table, column](Contexto &ctx) -> Status {
        if (ctx.db.isSqlite() || !ctx.db.hasColumn(table, column))
            return {};
        Result<ColumnDef> c = colunaDeclarada(ctx, table, column);
        if (!c)
            return c.error();
        const QString type = c->sqlType(ctx.db.engine(), true);
        return ctx.db.exec(
            QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3").arg(table, column, type));
    };
}

Passo indice(const QString &name)
{
    return [name](Contexto &ctx) -> Status {
        const IndexDef *found = nullptr;
        for (const IndexDef &i : ctx.esquema.indexes)
            if (i.name.compare(name, Qt::CaseInsensitive) == 0)
                found = &i;
        if (!found)
            return Error::of(QStringLiteral("o índice %1 não está na definição do banco").arg(name));
        // A column still missing is made by the last step, which also
        // makes the index then.
        for (const QString &c : found->columns)
            if (!ctx.db.hasColumn(found->table, c))
                return {};
        Result<bool> there = ctx.db.isPostgres()
            ? ctx.db.exists(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() "
                                           "AND lower(indexname) = lower(?)"),
                            {name})
            : ctx.db.exists(
                QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"), {name});
        if (!there)
            return there.error();
        if (*there)
            return {};
        return ctx.db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                               .arg(found->name, found->table, found->columns.join(QStringLiteral(", "))));
    };
}

Passo semTabela(const QString &table)
{
    return [table](Contexto &ctx) { return soltarTabela(ctx, table); };
}

Passo recriada(const QString &table)
{
    return [table](Contexto &ctx) -> Status {
        if (Status s = soltarTabela(ctx, table); !s)
            return s;
        return criarTabela(ctx, table);
    };
}

Passo comando(const QString &table, const QString &sql, const QVariantList &values)
{
    return [table, sql, values](Contexto &ctx) -> Status {
        if (!ctx.db.hasTable(table))
            return {};
        return ctx.db.exec(sql, values);
    };
}

Passo linha(const QString &table, const QStringList &columns, const QVariantList &values, int key)
{
    return [table, columns, values, key](Contexto &ctx) -> Status {
        if (!ctx.db.hasTable(table))
            return {};
        if (Status s = colunasDaLinha(ctx, table, columns); !s)
            return s;
        Result<bool> there = linhaExiste(ctx, table, columns, values, key);
        if (!there)
            return there.error();
        if (*there)
            return {};
        return inserirLinha(ctx, table, columns, values);
    };
}

Passo substituida(const QString &table, const QStringList &columns, const QVariantList &values, int key)
{
    return [table, columns, values, key](Contexto &ctx) -> Status {
        if (!ctx.db.hasTable(table))
            return {};
        if (Status s = colunasDaLinha(ctx, table, columns); !s)
            return s;
        QStringList conds;
        QVariantList binds;
        for (int i = 0; i < key; ++i) {
            conds << columns.at(i) + QStringLiteral(" = ?");
            binds << values.at(i);
        }
        if (Status s = ctx.db.exec(
                QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, conds.join(QStringLiteral(" AND "))), binds);
            !s)
            return s;
        return inserirLinha(ctx, table, columns, values);
    };
}

Passo comIndice(const QString &table, const QString &column, Passo inner)
{
    return [table, column, inner](Contexto &ctx) -> Status {
        if (!ctx.db.hasColumn(table, column))
            return inner(ctx);
        const QString name = QStringLiteral("Migracao_%1_%2").arg(table, column);
        if (Status s = ctx.db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(name, table, column)); !s)
            return s;
        if (Status s = inner(ctx); !s)
            return s;
        return ctx.db.exec(QStringLiteral("DROP INDEX %1").arg(name));
    };
}

Passo mensagem(const QString &text, Icon icon, const QString &title)
{
    return [text, icon, title](Contexto &ctx) -> Status {
        ctx.mensagens << Message{text, title, icon, Buttons::Ok, Answer::Ok};
        return {};
    };
}

Passo reconstruida(const QString &table, const QString &copy, bool keepCopy)
{
    return [table, copy, keepCopy](Contexto &ctx) -> Status {
        if (!ctx.db.hasTable(table))
            return {};
        Result<bool> copied = copiarTabela(ctx, table, copy);
        if (!copied)
            return falha(QStringLiteral("cópia de %1 em %2").arg(table, copy), copied.error());
        if (!*copied)
            return {};
        Result<qint64> rows = contar(ctx, copy);
        if (!rows)
            return rows.error();
        if (Status s = soltarTabela(ctx, table); !s)
            return s;
        if (Status s = criarTabela(ctx, table); !s)
            return s;
        // The columns both have, so the rows keep every value the new layout holds.
        QStringList common;
        const QStringList now = ctx.db.columns(table);
        for (const QString &c : ctx.db.columns(copy))
            for (const QString &n : now)
                if (n.compare(c, Qt::CaseInsensitive) == 0)
                    common << n;
        const QString cols = common.join(QStringLiteral(", "));
        if (Status s = ctx.db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(table, cols, copy)); !s)
            return s;
        Result<qint64> back = contar(ctx, table);
        if (!back)
            return back.error();
        if (*back != *rows)
            return Error::of(QStringLiteral("%1 refeita tem %2 linhas e a cópia %3 tem %4")
                                 .arg(table)
                                 .arg(*back)
                                 .arg(copy)
                                 .arg(*rows));
        return keepCopy ? Status{} : soltarTabela(ctx, copy);
    };
}

} // namespace pdv::data::migracao
