#pragma once

// Stock moves of exchanges and consignments: deposit 1's quantity and the
// Kardex row that records it, inside the caller's transaction.

#include "data/database.h"
#include "data/journal.h"
#include "platform/result.h"

#include <QDateTime>
#include <QString>

namespace pdv::trocas {

struct MovimentoEstoque {
    qint64 produto = 0;
    double qtde = 0; // always positive; `entrada` tells the way
    bool entrada = true; // Kardex 'E' (into stock) or 'S'
    QDateTime agora;
    QString origem; // Kardex.Origem
    QString tela; // Kardex.Tela
};

// Moves the stock of deposit 1 (a product without a row there gets one) and
// writes its Kardex row with the quantity read before. With a journal
// (router mode) the stock update is also journaled and the Kardex row goes
// to the journal only, the previous quantity left for the back office.
Status moverEstoque(data::Database &db, data::Journal *journal, const MovimentoEstoque &m);

// The quantity of deposit 1 (0 without a row), and of every deposit.
Result<double> estoqueDeposito1(const data::Database &db, qint64 produto);
Result<double> estoqueTotal(const data::Database &db, qint64 produto);

} // namespace pdv::trocas
