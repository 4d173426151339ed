#pragma once

// Held sales (Venda_Espera): a sale parked under a table or order number
// ("comanda") and picked up later, here or on another terminal.
//
// The rows are copied between the sale's work table (on this terminal's
// connection) and Venda_Espera (on the same connection, or on the back
// office's) by reading them and inserting them with bound values, inside
// one transaction on the side that is written.
//
// Two terminals may reach for the same table at the same moment. A recall
// claims the rows: on PostgreSQL one DELETE ... RETURNING takes exactly the
// rows it removes, on SQLite the read and the delete run in one IMMEDIATE
// transaction. Whoever comes second finds nothing and is told so; nothing
// is billed twice. A hold only inserts, so two holds of one table add up.
//
//   sale::Guarda g{QStringLiteral("5"), 5, vendedor, cliente, entrega, agora};
//   Result<int> n = sale::guardarVenda(terminal, tabela, destino, g);   // rows held
//   Result<QList<LinhaVenda>> r = sale::recuperarVenda(origem, terminal, tabela, "5", 0, 2);

#include "data/database.h"
#include "platform/result.h"
#include "sale/tabelavenda.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::sale {

// One open comanda of the list "Comandas Abertas".
struct ComandaAberta {
    QString codigo; // upper case
    qint64 vendedor = 0;
    int itens = 0;
    double valor = 0;
    QDateTime data; // the latest hold
};

// The open comandas, by code ascending, in one statement.
Result<QList<ComandaAberta>> comandasAbertas(const data::Database &db);

// A `Mesa` row whose Codigo is the number.
Result<bool> mesaCadastrada(const data::Database &db, qint64 codigo);

// The table number a comanda code stands for: a whole number above 0
// (digits only), else nothing.
std::optional<qint64> numeroMesa(const QString &codigo);

struct Guarda {
    QString codigo; // the table or order number as typed (trimmed)
    std::optional<qint64> mesa; // Usar_Mesa "S": the table; else Null
    qint64 vendedor = 0; // the seller field, 0: each row's own
    qint64 cliente = 0; // the differentiated-sale customer, 0: each row's own
    qint64 numeroEntrega = 0; // 0: each row's own
    QDateTime data; // when it was held
};

// Holds the live rows of the work table under `g.codigo` in Venda_Espera
// of `destino` and ends the table's reservation, in one transaction; the
// number of rows held must be the number of live rows read, or nothing is
// written. The work table is not touched (the caller empties the sale
// once this succeeded). Answers the number of rows held (0: nothing live).
Result<int> guardarVenda(data::Database &terminal, const QString &tabelaVenda, data::Database &destino,
                         const Guarda &g);

// Takes back rows written by guardarVenda when the sale could not be
// emptied afterwards (the fiscal printer refused to cancel its coupon).
Status desfazerGuarda(data::Database &destino, const Guarda &g);

// Claims the held rows of `codigo` (any case) on `origem` and appends them
// to the work table on `terminal` after its items (numbers stay unique),
// with the product's name (DIVERSOS when it is not registered) and the
// cash price the terminal would have given them. When `origem` is the
// terminal's connection claim and append are one transaction; otherwise the
// work table's rows are committed first and removed again when the claim
// cannot be committed. Answers the rows appended (empty: nothing held, or
// another terminal took it first).
Result<QList<LinhaVenda>> recuperarVenda(data::Database &origem, data::Database &terminal, const QString &tabelaVenda,
                                         const QString &codigo, double descontoAVista, int casasValor);

} // namespace pdv::sale
