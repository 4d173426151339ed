#pragma once

// F10 on the sale screen with consignment in use: the Consig dialog, the
// sale's live items written under a new consignment number (one
// transaction), the printout (Imprimir_Consignacao "S"). The sale screen
// then empties the sale.

namespace pdv::shell {
struct AppContext;
}
namespace pdv::sale {
class Venda;
}

namespace pdv::trocas {

// True when the goods were consigned (the sale is to be emptied).
bool consignarVenda(shell::AppContext &ctx, sale::Venda &venda);

} // namespace pdv::trocas
