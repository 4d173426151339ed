#pragma once

#include <QString>

namespace pdv::payment {

// The amount in words, Brazilian Portuguese, words capitalised, as printed
// on receipts: 1.234,56 gives "Um Mil, Duzentos e Trinta e Quatro Reais e
// Cinquenta e Seis Centavos"; 100,00 gives " Cem  Reais" (the spaces are
// the printed layout's). Zero gives "". Values that do not fit the layout
// (negative, or 15 whole digits and more) give "" too: callers print
// positive amounts of ordinary size.
QString Valor_Por_Extenso(double valor);

} // namespace pdv::payment
