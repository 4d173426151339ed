#pragma once

// Small helpers for driving real widgets in the offscreen test session.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace pdv::test {

// Shows the window and makes it the active one, so focus moves as it does
// for an operator.
inline void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Runs all events already posted (queued focus and selection changes).
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Acts on the next modal window once it is open (a dialog's exec() does not
// return until then); a window the action left open is rejected so a failing
// test cannot hang.
inline void whenModalOpens(std::function<void(QWidget *)> action, int tries = 50)
{
    QTimer::singleShot(0, [action, tries] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (tries > 0)
                whenModalOpens(action, tries - 1);
            return;
        }
        action(modal);
        if (QApplication::activeModalWidget() == modal)
            modal->close();
    });
}

template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace pdv::test
