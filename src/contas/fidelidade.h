#pragma once

// Loyalty points: a customer's balance and the money a number of points is
// worth, on the terminal's database. Earning and spending are written by the
// sale's recording; the redemption window (C_Fideli) only reads.

#include "data/database.h"
#include "platform/result.h"

namespace pdv::contas {

// Saldo_Pontos: the customer's balance (Cliente.Pontos_Fidelidade); 0 for
// code 0, an unknown customer or a balance never set.
Result<double> Saldo_Pontos(const data::Database &db, qint64 cliente);

// Calcular_Desconto_Pontos: the money value of `pontos` points (0: the whole
// balance), rounded to the centavo. Points are worth money only when the
// loyalty configuration counts them on the sale value (Tipo_Ponto "V");
// otherwise, with no configuration or no customer, 0.
Result<double> Calcular_Desconto_Pontos(const data::Database &db, qint64 cliente, double pontos);

} // namespace pdv::contas
