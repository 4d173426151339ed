#pragma once

// The delivery number of a sale: the day's next one in Venda_Entrega,
// taken under a lock so that two terminals never get the same, and kept
// on the sale's rows of the work table (a held sale carries it too).

#include "data/database.h"

#include <QDate>

namespace pdv::sale {

// The day's next number, recorded in Venda_Entrega.
Result<qint64> proximoNumeroEntrega(data::Database &db, const QDate &dia);

// The number the sale on the work table already has; 0 when none.
Result<qint64> numeroEntregaDaVenda(const data::Database &db, const QString &tabelaVenda);
Status marcarNumeroEntrega(data::Database &db, const QString &tabelaVenda, qint64 numero);

} // namespace pdv::sale
