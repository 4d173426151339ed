/*
 * Blocks user input to the whole application while blocked, by installing itself as an event
 * filter on the application object. Input aimed at the active modal window or any of its
 * descendants still passes.
 */
#include "card/ui/inputblocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace pdv::cardui {

namespace {

// Keys, shortcuts, mouse buttons, the wheel and touch count as input; mouse moves, focus and paint
// events pass through.
bool isInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

InputBlocker::InputBlocker(QObject *parent) : QObject(parent)
{
}

InputBlocker::~InputBlocker()
{
    // A blocker destroyed while blocked leaves the application unfiltered.
    setBlocked(false);
}

void InputBlocker::setBlocked(bool blocked)
{
    // Asking for the current state again, or calling with no application object, does nothing, so
    // the filter is installed at most once.
    if (blocked == m_blocked || !qApp)
        return;
    m_blocked = blocked;
    if (blocked)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_blocked || !isInput(event->type()))
        return false;
    // A question asked while printing must still be answered.
    QWidget *modal = QApplication::activeModalWidget();
    auto *widget = qobject_cast<QWidget *>(watched);
    if (modal && widget && (widget == modal || modal->isAncestorOf(widget)))
        return false;
    // Returning true swallows the event before any widget sees it.
    return true;
}

} // namespace pdv::cardui
