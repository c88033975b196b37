// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Driving the formula and about windows as a user would: a real right click
// through the window system, keys through the shortcut machinery.

#include <QDialog>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace testing {

// Shows the window modally, right-clicks at a point of it, and tells whether
// that ended the modal showing. A click that does not close it is followed by a
// forced close, so the test never hangs.
inline bool rightClickCloses(QDialog& window, QPoint at)
{
    bool stayedOpen = false;
    QTimer::singleShot(0, &window, [&] {
        if (!QTest::qWaitForWindowExposed(&window)) {
            stayedOpen = true;
            window.done(-1);
            return;
        }
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, at);
        QTimer::singleShot(100, &window, [&] {
            if (window.isVisible()) {
                stayedOpen = true;
                window.done(-1);
            }
        });
    });
    window.exec();
    return !stayedOpen && !window.isVisible();
}

// Shows the window (modal, without blocking) and waits until it has the keyboard.
inline bool openAndActivate(QDialog& window)
{
    window.open();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Counts F1 presses that reach an application-wide shortcut, the way another
// window could listen for F1.
struct ApplicationF1Listener {
    QWidget owner;
    QShortcut shortcut{QKeySequence(Qt::Key_F1), &owner, nullptr, nullptr, Qt::ApplicationShortcut};
    int count = 0;
    ApplicationF1Listener()
    {
        QObject::connect(&shortcut, &QShortcut::activated, [this] { ++count; });
        owner.show();
    }
};

} // namespace testing
