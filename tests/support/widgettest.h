#pragma once

// Small helpers for driving real widgets in the offscreen test session.

#include "modal.h"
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

template <typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace pdv::test
