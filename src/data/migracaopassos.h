#pragma once

#include "data/database.h"
#include "platform/prompter.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QVariantList>

#include <functional>

namespace pdv::data {

class TerminalSettings;
struct SchemaDef;

namespace migracao {

// What the steps of a dated block work with. Table and column names in the
// steps are the program's own constants; every value is bound.
struct Contexto {
    Database &db;
    const SchemaDef &esquema;
    QString pastaBanco; // PathBanco: where the saved record sets are read
    QString pastaBase; // stands in for the program's own folder
    int terminal = 0; // Cod_PDV of the settings
    TerminalSettings *settings = nullptr; // the registry's stand-in; may be null
    // Messages of the block, shown once the migrations are over and the
    // database is no longer held (a message box never waits inside a lock).
    QList<Message> mensagens;
};

using Passo = std::function<Status(Contexto &)>;

// A dated block of one sequence: its steps run in one transaction.
struct Bloco {
    QDate data;
    QList<Passo> passos;
};

// The operations the blocks are written in. Each is rendered for the engine
// and does only what is still to do, so a block run again (a database that
// stopped in the middle of one under an older program, or a change that
// both sequences make) completes it and changes nothing twice.

// Creates the table with the columns the schema declares, when absent.
Passo tabela(const QString &table);
// Adds the column with its declared type when the table has it not. A value
// (and a condition limiting the rows) is written only when the column was
// added here: a column that was there keeps what the shop put in it.
Passo coluna(const QString &table, const QString &column);
Passo coluna(const QString &table, const QString &column, const QVariant &value, const QString &where = {});
// Likewise, filled from an expression over the row's own columns (a
// constant of the program, never data).
Passo colunaCalculada(const QString &table, const QString &column, const QString &expression,
                      const QString &where = {});
// A column the final schema does not have (a work column), of a declared type.
Passo colunaDeTrabalho(const QString &table, const QString &column, const QString &type);
// Several columns without values.
Passo colunas(const QString &table, const QStringList &columns);
// Drops the column when present.
Passo semColuna(const QString &table, const QString &column);
// Gives the column its declared type (PostgreSQL; SQLite keeps any value in
// any column, so there it has nothing to do).
Passo novoTipo(const QString &table, const QString &column);
// Creates the declared index when absent.
Passo indice(const QString &name);
// Drops a work table (never one that holds the shop's data).
Passo semTabela(const QString &table);
// A work table dropped and created again with its declared columns.
Passo recriada(const QString &table);
// A fixed statement on a table, run when the table is there.
Passo comando(const QString &table, const QString &sql, const QVariantList &values = {});
// A fixed row inserted unless a row with the same first `key` values exists.
Passo linha(const QString &table, const QStringList &columns, const QVariantList &values, int key = 1);
// A fixed row replaced: rows with the same first `key` values deleted first.
Passo substituida(const QString &table, const QStringList &columns, const QVariantList &values, int key = 1);
// Runs `inner` with a work index on table(column), dropped afterwards, so
// a fill that looks up a row of a large table per row of another does not
// read the whole table each time.
Passo comIndice(const QString &table, const QString &column, Passo inner);
// A message shown after the migrations.
Passo mensagem(const QString &text, Icon icon = Icon::Information, const QString &title = kProductName);
// Rebuilds a table through a copy: the copy is made and its rows counted,
// the original dropped only then, made again with its declared columns and
// filled from the copy (counted again). A copy that is already there is an
// older, stale one: the rebuild is skipped and the table left as it is.
// A work copy is dropped once the rebuild is checked; an audit copy is kept.
Passo reconstruida(const QString &table, const QString &copy, bool keepCopy);

// The pieces the conversions are made of.
Status criarTabela(Contexto &ctx, const QString &table);
Status criarTabelaDe(Contexto &ctx, const QString &table, const QString &columns);
Result<bool> adicionarColuna(Contexto &ctx, const QString &table, const QString &column, const QString &type = {});
Status removerColuna(Contexto &ctx, const QString &table, const QString &column);
Result<qint64> contar(Contexto &ctx, const QString &table);
// Copies a table whole (CREATE TABLE ... AS SELECT) and checks the count.
// False, and nothing made, when the copy is already there.
Result<bool> copiarTabela(Contexto &ctx, const QString &from, const QString &to);
Status soltarTabela(Contexto &ctx, const QString &table);
// A step's failure, naming what it was doing.
Error falha(const QString &what, const Error &cause);

} // namespace migracao
} // namespace pdv::data
