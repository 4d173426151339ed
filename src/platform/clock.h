#pragma once

#include <QDate>
#include <QDateTime>

namespace pdv {

// Today's date and the time of day. Screens and services ask this instead of
// the system so tests can fix the date (due dates, closing, daily codes).
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace pdv
