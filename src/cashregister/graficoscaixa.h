#pragma once

// The day's two charts: sales by hour (bars) and sales by payment form
// (slices). The same charts are drawn on the page report and shown on the
// register screen.

#include "cashregister/diacaixa.h"

#include <QFont>

class QChart;
class QPainter;
class QRectF;

namespace pdv::cashregister {

inline const QString kTituloVendasPorHora = QStringLiteral("Vendas por hora");
inline const QString kTituloVendasPorForma = QStringLiteral("Vendas por forma de pagamento");

// New charts (the caller owns them), with their texts in `fonte`.
QChart *graficoVendasPorHora(const DiaCaixa &dia, const QFont &fonte);
QChart *graficoVendasPorForma(const DiaCaixa &dia, const QFont &fonte);

// Draws a chart into `alvo` of the painter: the chart is laid out at
// `tamanho` (in the units of its fonts' pixels) and scaled to the target,
// so it keeps its proportions on paper of any resolution.
void desenharGrafico(QChart *grafico, QPainter &painter, const QRectF &alvo, const QSizeF &tamanho);

} // namespace pdv::cashregister
