#pragma once

#include "data/database.h"

#include <QString>

namespace pdv::shell {

// The two scratch tables of this host and operator: the sale's items and the
// formatted lines of its printout. Each terminal and operator has its own,
// so several terminals sell at once on one database.
struct TabelasTrabalho {
    QString venda; // "Temp_Venda_" + host + operator code
    QString impressao; // venda + "_Impressao"
};

// The host name as it goes into a table name: "-" becomes "_", accents are
// folded, spaces go, and anything else outside [A-Za-z0-9_] becomes "_" (a
// dotted or odd host name must not reach SQL text). "CAIXA - 01" gives
// "CAIXA_01".
QString hostParaTabela(const QString &host);

// A host name too long for a table name is cut and marked with 8 hex digits
// of its hash, so the names stay valid and two long names stay apart.
TabelasTrabalho nomesTabelasTrabalho(const QString &host, const QString &operador);

// Drops both tables (when there) and creates them afresh with their columns.
// Start-up goes on whatever happens, so the first failure is only reported.
Status recriarTabelasTrabalho(data::Database &db, const TabelasTrabalho &tabelas);

// Drops both tables; failures ignored (closing the program).
void apagarTabelasTrabalho(data::Database &db, const TabelasTrabalho &tabelas);

} // namespace pdv::shell
