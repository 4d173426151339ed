#pragma once

// The window of the date box's calendar: it closes as soon as a day is chosen.

#include <QDialog>

namespace pdv {
class Clock;
}

namespace pdv::ui {

class VKTCalendario;

class frmCalend : public QDialog {
    Q_OBJECT

public:
    explicit frmCalend(QWidget *parent = nullptr, const Clock *clock = nullptr);
    VKTCalendario *calendar() const { return m_calendar; }

private:
    VKTCalendario *m_calendar;
};

} // namespace pdv::ui
