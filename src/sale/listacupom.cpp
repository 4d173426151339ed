#include "sale/listacupom.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

namespace pdv::sale {

ListaCupom::ListaCupom(int colunas, QWidget *parent) : QListWidget(parent), m_colunas(colunas > 0 ? colunas : 42)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    ajustarLargura();
}

int ListaCupom::larguraCupom() const
{
    const QFontMetrics fm(font());
    // One character more than the coupon's: the item view keeps a small
    // margin around each line's text.
    const int texto = fm.horizontalAdvance(QString(m_colunas + 1, QLatin1Char('W')));
    const int margens = 2 * frameWidth() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
    // Room for the vertical scroll bar even before it shows, so a long sale
    // never pushes the last column out of sight.
    const int barra = verticalScrollBar()->sizeHint().width();
    return texto + margens + barra + contentsMargins().left() + contentsMargins().right();
}

void ListaCupom::changeEvent(QEvent *event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ajustarLargura();
}

void ListaCupom::ajustarLargura()
{
    setFixedWidth(larguraCupom());
}

} // namespace pdv::sale
