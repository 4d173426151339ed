#pragma once

// What makes a product search by name fast on a big catalogue, without
// changing what it finds. The search compares pdv_fold(CAST(column AS
// VARCHAR(255))) of Produto's Nome, Referencia and Codigo_Barra with a LIKE
// pattern; each engine gets an index of those same folded forms:
//
// - PostgreSQL: a GIN trigram index (pg_trgm) on each of the three
//   expressions. The planner uses them for the search's own conditions, and
//   the server keeps them right whoever writes Produto. Without pg_trgm (not
//   installed, no right to create it) or pdv_fold, there are no indexes and
//   the search reads the whole table as before.
// - SQLite: the FTS5 table Produto_Pesquisa (trigram tokens) holds the
//   folded forms, its rowid the product's code. Triggers that use only
//   SQLite's own functions (so any program may write Produto) put every code
//   inserted, changed or deleted in Produto_Pesquisa_Pendente; those codes
//   are candidates of every search until they are folded again
//   (atualizarPesquisaProdutos, run at each start and after an import). The
//   search keeps its own conditions, so the table only narrows the rows it
//   reads and never decides what is found.

#include "data/database.h"
#include "platform/result.h"

namespace pdv::data {

// Creates what the engine offers when it is missing (on SQLite, with every
// product folded) and folds the products changed since. A failure leaves the
// search as it was, unindexed, and is only logged: the schema step never
// fails for it.
void prepararPesquisaProdutos(Database &db);

// SQLite: folds the products changed since the last time (inside the
// caller's transaction when there is one). Nothing to do on PostgreSQL or
// without the table.
Status atualizarPesquisaProdutos(Database &db);

// Whether `db` has the SQLite table; the search then narrows its rows with
// filtroPesquisaProdutos.
bool temPesquisaProdutos(const Database &db);

// The condition on "P.Codigo" that keeps the products whose Nome,
// Referencia or Codigo_Barra may match a LIKE pattern (bound three times:
// once per column), every product whose code is pending or Null included.
QString filtroPesquisaProdutos();

// Whether a LIKE pattern has three characters in a row that are not
// wildcards: trigrams can only narrow such a pattern.
bool padraoServidoPorTrigramas(const QString &pattern);

} // namespace pdv::data
