/*
 * Builds the day's two charts from a DiaCaixa and draws a chart onto any painter. Both chart
 * builders start from novoGrafico's common setup and then add either a bar series with a category
 * axis and a value axis, or a pie series. desenharGrafico puts an already built chart into a
 * temporary scene laid out at a fixed size and renders that scene scaled into the target
 * rectangle.
 */
#include "cashregister/graficoscaixa.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace pdv::cashregister {

namespace {

// Animation is off, the corners are square and the margins are 2 pixels; the title gets a bold
// copy of `fonte`, and the legend gets `fonte` itself.
QChart *novoGrafico(const QString &titulo, const QFont &fonte)
{
    auto *g = new QChart;
    g->setAnimationOptions(QChart::NoAnimation);
    QFont negrito = fonte;
    negrito.setBold(true);
    g->setTitle(titulo);
    g->setTitleFont(negrito);
    g->legend()->setFont(fonte);
    g->setBackgroundRoundness(0);
    g->setMargins(QMargins(2, 2, 2, 2));
    return g;
}

// The bar colour of the screen and of the page.
const QColor kCorBarra(0x2e, 0x6d, 0xa4);

} // namespace

QChart *graficoVendasPorHora(const DiaCaixa &dia, const QFont &fonte)
{
    QChart *g = novoGrafico(kTituloVendasPorHora, fonte);
    g->legend()->hide();
    auto *barras = new QBarSet(QStringLiteral("Vendas"));
    barras->setColor(kCorBarra);
    barras->setBorderColor(kCorBarra);
    QStringList horas;
    double maior = 0;
    for (const Fatia &f : dia.vendasPorHora) {
        horas << f.nome;
        *barras << f.valor;
        maior = std::max(maior, f.valor);
    }
    auto *serie = new QBarSeries;
    serie->append(barras);
    g->addSeries(serie);
    auto *eixoX = new QBarCategoryAxis;
    // With no hours the axis still gets a single "sem vendas" category, so it is never empty.
    eixoX->append(horas.isEmpty() ? QStringList{QStringLiteral("sem vendas")} : horas);
    eixoX->setLabelsFont(fonte);
    g->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    auto *eixoY = new QValueAxis;
    // The top leaves 10% headroom: a highest hour of 250 gives 0 to 275 before applyNiceNumbers
    // rounds it; with no sales (maior 0) the range is 0 to 1.
    eixoY->setRange(0, maior > 0 ? maior * 1.1 : 1);
    eixoY->setLabelFormat(QStringLiteral("%.0f"));
    eixoY->setLabelsFont(fonte);
    eixoY->applyNiceNumbers();
    g->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    return g;
}

QChart *graficoVendasPorForma(const DiaCaixa &dia, const QFont &fonte)
{
    QChart *g = novoGrafico(kTituloVendasPorForma, fonte);
    g->legend()->setAlignment(Qt::AlignRight);
    auto *serie = new QPieSeries;
    for (const Fatia &f : dia.vendasPorForma) {
        QPieSlice *fatia = serie->append(f.nome + QStringLiteral(" ") + dinheiro(f.valor), f.valor);
        fatia->setLabelFont(fonte);
    }
    serie->setPieSize(0.85);
    g->addSeries(serie);
    // An empty pie draws nothing, so the title itself says there were no sales.
    if (dia.vendasPorForma.isEmpty())
        g->setTitle(kTituloVendasPorForma + QStringLiteral(" (sem vendas)"));
    return g;
}

void desenharGrafico(QChart *grafico, QPainter &painter, const QRectF &alvo, const QSizeF &tamanho)
{
    QGraphicsScene cena;
    cena.addItem(grafico);
    grafico->setGeometry(QRectF(QPointF(0, 0), tamanho));
    cena.setSceneRect(QRectF(QPointF(0, 0), tamanho));
    // A chart laid out at 400×300 and drawn into an 800×800 target is scaled by min(2, 2.67) = 2
    // and comes out 800×600.
    cena.render(&painter, alvo, QRectF(QPointF(0, 0), tamanho), Qt::KeepAspectRatio);
    // The chart belongs to the caller, not to this scene.
    cena.removeItem(grafico);
}

} // namespace pdv::cashregister
