#pragma once

// The receipt of a recorded sale printed again on the text printer: the
// receipt of the sale rebuilt from its records (heading with the sale's
// own date and time, items, closing block with its payments, customer,
// installments and cheques), as it came out at the sale.

#include "documents/cupomtexto.h"
#include "documents/pedidodados.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace pdv::documents {

struct ExtrasReimpressao {
    std::optional<ClienteCupom> cliente; // the sale's customer record, when found
    std::optional<DebitoCliente> debito; // what that customer owes, when read
    QDateTime agora; // today and now (an installment due today is the down payment)
};

QStringList Reimprimir_Cupom_Texto(const CupomConfig &cfg, const PedidoVenda &venda, const ExtrasReimpressao &extras);

} // namespace pdv::documents
