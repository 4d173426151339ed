/*
 * Sleeps the calling thread; a zero or negative wait returns immediately.
 */
#include "platform/waiter.h"

#include <QCoreApplication>
#include <QThread>

namespace pdv {

void SystemWaiter::waitMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace pdv
