/*
 * Shows the wait cursor around the waiter's pause, but only in a GUI application, so console and
 * test runs skip the cursor calls.
 */
#include "ui/aguardar.h"

#include "platform/waiter.h"

#include <QGuiApplication>

namespace pdv::ui {

void Aguardar(Waiter &waiter, int seconds)
{
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    waiter.waitSeconds(seconds);
    if (gui)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace pdv::ui
