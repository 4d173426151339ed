#pragma once

// The shelf-label preview of the price check: the product's name, its bar
// code drawn as Code 39 bars (no bar-code font is needed) and its price.

#include <QImage>
#include <QString>

namespace pdv::sale {

// The nine elements of a Code 39 character, bar first: 'n' narrow, 'w'
// wide; "" for a character Code 39 cannot carry.
QString code39(QChar c);

// What the label encodes: the product's bar code, or its code, as
// "000000" at least, between the start and stop characters.
QString textoEtiqueta(const QString &codigoBarra, qint64 codigo);

// Draws the preview: the name, the bars of `barras` (already with its
// start and stop characters) and "R$ " + the price.
QImage desenharEtiqueta(const QString &nome, const QString &barras, const QString &preco, int largura = 320,
                        int altura = 150);

} // namespace pdv::sale
