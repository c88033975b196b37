// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a real X display under a window manager: popups open under their
// control, boxes and file dialogs centred on their window, frameless windows moved by
// dragging their background, not by a click there. Measured from the X server, not
// from Qt's idea of it.
#include "ProgramUnderTest.h"
#include "XSession.h"
#include "widgets/Dialogs.h"
#include "windows/secondary/FormuleForm.h"
#include "windows/secondary/ProposForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace {
// Made before the application, which connects to its display and learns there what
// the window manager supports, as the program does on a desktop.
XSession* session = nullptr;
QString firstWindowManager;
} // namespace

class TestDesktopPlacement : public QObject, private ProgramUnderTest {
    Q_OBJECT

    void useWindowManager(const QString& name)
    {
        if (!session || !session->available())
            QSKIP(qPrintable(session ? session->missing() : QStringLiteral("no display")));
        if (m_wm != name) {
            m_wm.clear();
            if (!session->startWindowManager(name))
                QSKIP(qPrintable(name + QStringLiteral(" is not installed or did not start")));
            m_wm = name;
        }
    }

    // Where the window manager finally put a window once it is on screen.
    static QRect shown(QWidget* window)
    {
        if (!QTest::qWaitForWindowExposed(window))
            return {};
        QTest::qWait(150);
        return session->shownGeometry(window->winId());
    }

    // The geometry of the modal window the call opens, measured once it is on screen;
    // it is then closed.
    static QRect modalShown(const std::function<void()>& open)
    {
        QRect seen;
        QTimer::singleShot(0, [&seen] {
            QWidget* modal = nullptr;
            for (int waited = 0; waited < 200 && !modal; ++waited) {
                modal = QApplication::activeModalWidget();
                if (!modal)
                    QTest::qWait(10);
            }
            if (!modal)
                return;
            seen = shown(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        open();
        return seen;
    }

    static void verifyCentredOn(const QRect& box, const QRect& window)
    {
        QVERIFY2(!box.isEmpty(), "the box never showed");
        // A window manager may centre the frame, title bar included, rather than the box.
        const QPoint off = box.center() - window.center();
        QVERIFY2(std::abs(off.x()) <= 16 && std::abs(off.y()) <= 32,
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4 over the window at %5,%6 %7x%8")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())
                                .arg(window.x())
                                .arg(window.y())
                                .arg(window.width())
                                .arg(window.height())));
    }

    // A press, a move and a release of the real pointer, as a user drags.
    static void drag(const QPoint& from, const QPoint& by)
    {
        const QPoint to = from + by;
        session->run(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
        QTest::qWait(100);
        session->run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
        QTest::qWait(150);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + by * step / 4;
            session->run(QStringLiteral("xdotool"),
                         {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
            QTest::qWait(60);
        }
        session->run(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
        QTest::qWait(100);
        session->run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
        QTest::qWait(300);
    }

    // A click of the real pointer, as quick as a user's, then a move with no button held.
    static void clickThenMove(const QPoint& at, const QPoint& by)
    {
        session->run(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(100);
        session->run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(150);
        for (int step = 1; step <= 4; ++step) {
            const QPoint to = at + by * step / 4;
            session->run(QStringLiteral("xdotool"),
                         {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
            QTest::qWait(60);
        }
        QTest::qWait(300);
    }

    QString m_wm = firstWindowManager;

private slots:
    void cleanup() { stopProgram(); }

    // Dragging the background or the banner moves the window by as much; the formula
    // and about windows are moved the same way while they are up. A click there, the
    // pointer then moved with no button held, leaves the window where it was.
    void movedByTheirBackground_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("grip");
        QTest::addColumn<bool>("dragged"); // else clicked
        QTest::newRow("main window, background") << "programform" << QPoint(700, 540) << true;
        QTest::newRow("main window, banner") << "programform" << QPoint(300, 40) << true;
        QTest::newRow("formula window, banner") << "FormuleForm" << QPoint(300, 30) << true;
        QTest::newRow("about window, background") << "ProposForm" << QPoint(20, 150) << true;
        QTest::newRow("main window, background clicked") << "programform" << QPoint(700, 540) << false;
        QTest::newRow("about window, background clicked") << "ProposForm" << QPoint(20, 150) << false;
    }
    void movedByTheirBackground()
    {
        QFETCH(QString, window);
        QFETCH(QPoint, grip);
        QFETCH(bool, dragged);
        useWindowManager(QStringLiteral("openbox"));
        startProgram();
        if (QTest::currentTestFailed())
            return;
        const QPoint by(-60, 40);
        const auto gesture = [&](const QPoint& from) {
            if (dragged)
                drag(from, by);
            else
                clickThenMove(from, by);
        };
        const QPoint expected = dragged ? by : QPoint();
        if (window == QLatin1String("programform")) {
            const QRect before = shown(m_window);
            gesture(before.topLeft() + grip);
            QCOMPARE(session->shownGeometry(m_window->winId()).topLeft(), before.topLeft() + expected);
            return;
        }
        QDialog* secondary = window == QLatin1String("FormuleForm") ? static_cast<QDialog*>(&m_program->formuleForm())
                                                                    : &m_program->proposForm();
        QRect before;
        QRect after;
        QTimer::singleShot(0, [&] {
            before = shown(secondary);
            gesture(before.topLeft() + grip);
            after = session->shownGeometry(secondary->winId());
            secondary->reject();
        });
        secondary->exec();
        QCOMPARE(after.topLeft(), before.topLeft() + expected);
    }
    // Each round maps the windows anew: the window manager's answer to a mapping came
    // in an order that misplaced popups in most sessions, not in all.
    void popupsAndBoxesInPlace_data()
    {
        QTest::addColumn<QString>("windowManager");
        for (const char* wm : {"openbox", "fluxbox"})
            for (int round = 1; round <= 3; ++round)
                QTest::addRow("%s, round %d", wm, round) << QString::fromLatin1(wm);
    }
    void popupsAndBoxesInPlace()
    {
        QFETCH(QString, windowManager);
        useWindowManager(windowManager);
        startProgram();
        if (QTest::currentTestFailed())
            return;
        const QRect window = shown(m_window);
        QCOMPARE(window.size(), m_window->size());
        // The window itself where it was made: centred on the screen.
        verifyCentredOn(window, m_window->screen()->availableGeometry());

        // The sex list opens under its control, or over it.
        auto* sex = child<QComboBox>(QStringLiteral("COMBOSEX"));
        sex->showPopup();
        QWidget* popup = sex->view()->window();
        const QRect list = shown(popup);
        sex->hidePopup();
        const QRect control(window.topLeft() + sex->mapTo(m_window, QPoint()), sex->size());
        QVERIFY2(std::abs(list.left() - control.left()) <= 2 && list.top() <= control.bottom() + 2 &&
                     list.bottom() >= control.top() - 2,
                 qPrintable(QStringLiteral("list at %1,%2, control at %3,%4")
                                .arg(list.x())
                                .arg(list.y())
                                .arg(control.x())
                                .arg(control.y())));

        // The quit question, an error box with a long text, the save dialog.
        verifyCentredOn(modalShown([this] { m_window->PopupMenu1Popup(); }), window);
        verifyCentredOn(modalShown([this] {
                            Dialogs::showError(m_window,
                                               QStringLiteral("Le fichier « %1 » n'a pas pu être enregistré : le "
                                                              "disque est en lecture seule")
                                                   .arg(QDir::homePath() + QStringLiteral("/NUTRITIONNEL.pdf")));
                        }),
                        window);
        verifyCentredOn(modalShown([this] {
                            Dialogs::saveFileName(m_window,
                                                  QStringLiteral("Enregistrer"),
                                                  QStringLiteral("a.pdf"),
                                                  QStringLiteral("Documents PDF (*.pdf)"),
                                                  QStringLiteral("pdf"));
                        }),
                        window);
    }
};

int main(int argc, char* argv[])
{
    XSession display;
    session = &display;
    if (display.available()) {
        qputenv("DISPLAY", display.display().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (display.startWindowManager(QStringLiteral("openbox")))
            firstWindowManager = QStringLiteral("openbox");
    }
    QApplication application(argc, argv);
    TestDesktopPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestDesktopPlacement.moc"
