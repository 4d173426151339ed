#pragma once

#include "data/database.h"

#include <QList>
#include <QPair>

namespace pdv::data {

// An extra WHERE condition written by the program itself (never from input),
// with its values bound.
struct Condition {
    QString sql;
    QVariantList values;
};

// The next free code of a table: Max + 1, never one of the reserved codes
// 99999, 999999 and 9999999 (they stand for fixed special records; 999999 is
// the miscellaneous product). An empty table gives "1".
// Call it inside the transaction that inserts the code, after
// Transaction::lock(table), so two terminals cannot take the same code.
Result<QString> Proximo_Codigo(const Database &db, const QString &column, const QString &table,
                               const Condition &condition = {});

// The step after a maximum: 99998 -> 100000 and so on.
qint64 nextCodeAfter(qint64 max);

// Highest value of the column among the rows whose key column equals the
// key, plus 1; 1 when there is none.
Result<qint64> Proximo_Sequencial(const Database &db, const QString &column, const QString &table,
                                  const QString &keyColumn, const QVariant &keyValue);

// Max + 1 of the column on the given connection (inside its open
// transaction, so it sees rows just written); 1 for an empty table.
Result<qint64> Proximo_Codigo_Conexao(const Database &db, const QString &column, const QString &table);

// The value of one column in the first row of a table, as text; "" when the
// table has no row or the value is Null. A decimal comes with a decimal
// comma ("2,5"), the form Valor_Numerico reads. A missing column or table is an
// error of kind UndefinedColumn / UndefinedTable.
// For Configuracoes_PDV pass the terminal number: each terminal reads its own row.
Result<QString> Ler_Configuracao(const Database &db, const QString &table, const QString &column, int terminal = 0);

// The same read on the back-office (server) database, through a connection
// opened for it; "" when that database cannot be opened.
Result<QString> Ler_Configuracao(const DbConfig &server, const QString &table, const QString &column, int terminal = 0);

// Rows for a list or combo box: display text (Null as "") and optional id.
struct ListItem {
    QString text;
    QVariant id;
};
Result<QList<ListItem>> Preencher_Lista(const Database &db, const QString &displayColumn, const QString &table,
                                        const QString &idColumn = {}, bool sorted = false);

} // namespace pdv::data
