/*
 * Wraps one calendar widget, given the same clock, in a dialog fixed to the calendar's size; the
 * calendar's Click signal accepts the dialog, so choosing a day closes it.
 */
#include "ui/frmcalend.h"

#include "ui/vktcalendario.h"

#include <QVBoxLayout>

namespace pdv::ui {

frmCalend::frmCalend(QWidget *parent, const Clock *clock) : QDialog(parent), m_calendar(new VKTCalendario(this, clock))
{
    setObjectName(QStringLiteral("frmCalend"));
    setWindowTitle(QStringLiteral("Calendário"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_calendar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_calendar, &VKTCalendario::Click, this, &QDialog::accept);
}

} // namespace pdv::ui
