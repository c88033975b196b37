// SPDX-License-Identifier: GPL-3.0-or-later
// The help window on a real X display under a window manager, measured from the X
// server: on a 1024 x 600 screen it opens whole, title bar included.
#include "XSession.h"
#include "help/HelpSystem.h"
#include "help/HelpViewer.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {
// Made before the application, which connects to its display and learns there what
// the window manager supports.
XSession* session = nullptr;
bool windowManaged = false;

// The frame the window manager put around a window: left, right, top, bottom.
QMargins frameOf(quintptr window)
{
    const QString extents =
        session
            ->run(QStringLiteral("xprop"),
                  {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")})
            .section(u'=', 1)
            .trimmed();
    const QStringList sides = extents.split(QStringLiteral(", "));
    if (sides.size() != 4)
        return {};
    return {sides[0].toInt(), sides[2].toInt(), sides[1].toInt(), sides[3].toInt()};
}
} // namespace

class TestHelpOnDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!session->available())
            QSKIP(qPrintable(session->missing()));
        if (!windowManaged)
            QSKIP("openbox is not installed or did not start");
    }

    void opensWholeOnASmallScreen()
    {
        QWidget owner;
        owner.resize(300, 200);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const QRect screen = owner.screen()->geometry();
        QCOMPARE(screen.size(), QSize(1024, 600));

        HelpSystem::showIndex(&owner);
        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        // The frame comes when the window manager gets to it, on a busy machine late.
        QRect outer;
        QMargins frame;
        const auto fits = [&] {
            frame = frameOf(viewer->winId());
            outer = session->shownGeometry(viewer->winId()).marginsAdded(frame);
            return frame.top() > 0 && screen.contains(outer);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(fits(),
                                  qPrintable(QStringLiteral("frame %1 x %2 at %3, %4, title bar %5 px")
                                                 .arg(outer.width())
                                                 .arg(outer.height())
                                                 .arg(outer.x())
                                                 .arg(outer.y())
                                                 .arg(frame.top())),
                                  5000);
        HelpSystem::closeAll();
    }
};

int main(int argc, char* argv[])
{
    XSession display(QStringLiteral("1024x600"));
    session = &display;
    if (display.available()) {
        qputenv("DISPLAY", display.display().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        windowManaged = display.startWindowManager(QStringLiteral("openbox"));
    }
    QApplication application(argc, argv);
    TestHelpOnDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestHelpOnDesktop.moc"
