#pragma once

#include <QDateTime>

namespace pdv::sale {

// A pump fuelling being sold: brought into the sale from the fuellings
// list, it is marked sold and its stored litres leave its pump's tank when
// the sale is recorded, and only then. The sale's item of its fuel product
// carries the pump.
struct AbastecimentoVendido {
    qint64 bomba = 0; // Posto_Bomba_Abastecimento.Bomba
    QDateTime data; // its Data (date and time), matched exactly
    qint64 produto = 0; // the fuel product rung up for it (Venda_Item.Bomba)
    int item = 0; // the sale's item it became (cancelling the item drops it)
};

} // namespace pdv::sale
