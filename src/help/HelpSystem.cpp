// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpSystem.h"

#include "help/HelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace {

// The one help window of the program, while it is open.
QPointer<HelpViewer>& openViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

// The viewer on a given help file: a file that appeared or moved since the last
// call gets a fresh viewer.
HelpViewer* viewerFor(const QString& helpFile)
{
    QPointer<HelpViewer>& viewer = openViewer();
    if (viewer && viewer->helpFile() != helpFile)
        delete viewer.data();
    if (!viewer) {
        viewer = new HelpViewer(helpFile);
        viewer->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return viewer;
}

// Never larger than what the screen has free, frame included, and centred in it: on
// a small screen the viewer's own size would reach past the edges.
void fitAndCentre(HelpViewer* viewer, const QRect& available)
{
    const QMargins frame = viewer->windowHandle()->frameMargins();
    const QSize room = available.size().shrunkBy(frame);
    viewer->resize(viewer->size().boundedTo(room));
    QRect outer(QPoint(), viewer->size().grownBy(frame));
    outer.moveCenter(available.center());
    // Placed by the window inside the frame: where the frame's corner goes is the
    // window manager's answer, which comes later.
    viewer->windowHandle()->setPosition(outer.topLeft() + QPoint(frame.left(), frame.top()));
}

// A window's frame is known only once the window manager has put it on, which may be
// after the window is first on screen, and comes with no event of its own; the window
// manager may place it again meanwhile. Fitted before it from the window alone, the
// viewer is looked at for a little while after it shows, and fitted again, frame
// included, whenever its frame takes it past the edges.
class FitWhenFramed : public QObject {
public:
    FitWhenFramed(HelpViewer* viewer, const QRect& available)
        : QObject(viewer), m_viewer(viewer), m_available(available)
    {
        m_looks.setInterval(lookInterval);
        connect(&m_looks, &QTimer::timeout, this, &FitWhenFramed::look);
        m_looks.start();
    }

private:
    static constexpr std::chrono::milliseconds lookInterval{50};
    static constexpr int mostLooks = 40;
    static constexpr int mostFits = 3;

    void look()
    {
        QWindow* window = m_viewer->windowHandle();
        const bool framed = window && window->isExposed() && !window->frameMargins().isNull();
        // The window's own frame: the widget's copy of it may not have been told yet.
        if (framed && m_fits < mostFits && !m_available.contains(window->frameGeometry())) {
            fitAndCentre(m_viewer, m_available);
            ++m_fits;
        }
        if (++m_looked >= mostLooks) {
            m_looks.stop();
            deleteLater();
        }
    }

    HelpViewer* m_viewer;
    QRect m_available;
    QTimer m_looks;
    int m_looked = 0;
    int m_fits = 0;
};

void present(HelpViewer* viewer, QWidget* owner)
{
    const bool first = !viewer->isVisible();
    viewer->winId();
    if (owner && owner->window()) {
        owner->window()->winId();
        viewer->windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    if (first) {
        const QScreen* screen = owner ? owner->screen() : viewer->screen();
        if (screen) {
            fitAndCentre(viewer, screen->availableGeometry());
            new FitWhenFramed(viewer, screen->availableGeometry());
        }
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace

void HelpSystem::showIndex(QWidget* owner)
{
    HelpViewer* viewer = viewerFor(locate(directories()));
    viewer->showIndex();
    present(viewer, owner);
}

void HelpSystem::showContext(QWidget* owner, int context)
{
    HelpViewer* viewer = viewerFor(locate(directories()));
    viewer->showContext(context);
    present(viewer, owner);
}

void HelpSystem::closeAll()
{
    QPointer<HelpViewer>& viewer = openViewer();
    if (viewer) {
        viewer->close();
        delete viewer.data();
    }
}

QStringList HelpSystem::directories()
{
    return {QCoreApplication::applicationDirPath(), QStringLiteral(VALDORANE_DATA_DIR)};
}

QString HelpSystem::locate(const QStringList& directories)
{
    for (const QString& directory : directories) {
        const QFileInfo file(QDir(directory), FileName);
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

HelpViewer* HelpSystem::viewer()
{
    return openViewer();
}
