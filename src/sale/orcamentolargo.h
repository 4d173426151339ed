#pragma once

// The quote of the sale in progress on the 120-column text printer (F4 on
// a shop that sells on order forms), once the quote dialog said for whom
// and in how many installments.

#include "documents/pedidodados.h"
#include "platform/result.h"

#include <QList>
#include <QString>

namespace pdv::shell {
struct AppContext;
}

namespace pdv::sale {

class Venda;

// What the quote dialog chose.
struct EscolhaOrcamento {
    qint64 cliente = 0; // a registered customer, 0 when typed
    QString nomeDigitado;
    QList<documents::ParcelaPedido> parcelas;
    QString mensagem;
};

// The live items of the sale with their products, in the order rung up.
Result<QList<documents::ItemPedido>> itensDaVenda(const shell::AppContext &ctx, const Venda &v);

// Prints the quote's pages on the sale port.
Status imprimirOrcamentoLargo(shell::AppContext &ctx, Venda &v, const EscolhaOrcamento &escolha);

} // namespace pdv::sale
