#pragma once

// The arithmetic and text rules of ringing up one item, without database or
// widgets: item totals to the cent, the quantity that a typed total gives,
// weighed-goods labels, the "*" quantity prefix, the shop's own bar code,
// tax codes as each fiscal printer model wants them, fractional units.

#include <QString>

#include <optional>

namespace pdv::sale {

// Quantity x unit price, taken to five decimals first; then cut to two
// decimals when totals are truncated (a pump fuelling), otherwise rounded
// (halves away from zero) to the money decimals. 7,50 x 1,234 = 9,26.
double totalItem(double quantidade, double unitario, bool truncar, int casasValor);

// The quantity that makes a typed item total at a unit price: total / unit
// rounded to the quantity decimals, then raised by 0,001 until quantity x
// unit reaches the total. 10,00 at 3,00 gives 3,334. Zero when either value
// is not above zero.
double quantidadePorTotal(double total, double unitario, int casasQtde);

// The unit price after the terminal's cash discount percentage, to the
// money decimals; the price itself when the percentage is 0.
double precoComDesconto(double unitario, double percentual, int casasValor);

// The unit price that a factor gives (money decimals).
double precoComFator(double unitario, double fator, int casasValor);

// A weighed-goods label: 13 digits beginning with "2" (looked up by its
// first seven characters) or "0" (looked up whole). With the price in the
// code (model 0) characters 8-10 are reais and 11-12 centavos; with the
// weight in the code (model 1) characters 8-9 are kilograms and 10-12 grams.
struct EtiquetaBalanca {
    QString codigoBusca;
    bool precoNoCodigo = true;
    double valor = 0; // price in the code
    double peso = 0; // weight in the code, kg
};
std::optional<EtiquetaBalanca> lerEtiqueta(const QString &codigo, int modeloEan13);

// The "*" quantity prefix typed in the product field ("3*" then 123): the
// text before the first "*" is the quantity when it is a number (above
// 10000 it becomes 1), else 1; `resto` is what follows the "*".
struct Asterisco {
    double quantidade = 1;
    QString resto;
};
std::optional<Asterisco> separarAsterisco(const QString &texto);

// The internal code inside the shop's own bar code: when the trimmed text
// has exactly `tamanho` characters, the `tamanhoCodigo` characters from
// position `inicio` (1 = first). Only digits make a code.
std::optional<qint64> codigoEspecifico(const QString &texto, int tamanho, int inicio, int tamanhoCodigo);

// A product code typed or scanned, as a number: only a text of digits (at
// most 18) is one. "12AB", "1' OR '1'='1" and "" are none.
std::optional<qint64> codigoNumerico(const QString &texto);

// The tax code stored with the item and sent to the fiscal printer, as the
// model (the setting, in any case) wants it (fiscal::taxCodeFor).
QString taxaParaModelo(const QString &modelo, const QString &taxa);

// The units whose quantities may have a fraction ("kg|lt|litro|kilo|mt|
// metro"), compared without regard to case.
bool unidadeFracionaria(const QString &unidade, const QString &lista);

// True when the quantity has a fraction.
bool temFracao(double quantidade);

} // namespace pdv::sale
