// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

const QString watcherName = QStringLiteral("WindowPlacementWatcher");

class BackgroundMover : public QObject {
public:
    explicit BackgroundMover(QWidget* window) : QObject(window), m_window(window) {}

protected:
    // What reaches the window itself is a press no control took. The window follows
    // the pointer while the button is held, once it has moved past the drag distance;
    // left to the window manager from the press, a mere click had the window follow
    // the pointer until the next click.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pointer = mouse->globalPosition().toPoint();
        if (type == QEvent::MouseButtonPress) {
            if (mouse->button() != Qt::LeftButton)
                return QObject::eventFilter(watched, event);
            m_grip = pointer;
            m_windowAtPress = m_window->pos();
            m_state = State::Pressed;
            return true;
        }
        if (m_state == State::Idle)
            return QObject::eventFilter(watched, event);
        if (type == QEvent::MouseButtonRelease || !mouse->buttons().testFlag(Qt::LeftButton)) {
            m_state = State::Idle;
            return true;
        }
        if (m_state == State::Pressed && (pointer - m_grip).manhattanLength() >= QApplication::startDragDistance()) {
            m_state = State::Moving;
            // Elsewhere than on X a window cannot place itself: the window manager
            // takes the move over, from here.
            if (QGuiApplication::platformName() != QLatin1String("xcb")) {
                m_state = State::Idle;
                if (QWindow* handle = m_window->windowHandle())
                    handle->startSystemMove();
            }
        }
        if (m_state == State::Moving)
            m_window->move(m_windowAtPress + pointer - m_grip);
        return true;
    }

private:
    enum class State { Idle, Pressed, Moving };
    QWidget* m_window;
    QPoint m_grip;
    QPoint m_windowAtPress;
    State m_state = State::Idle;
};

// A box or a file dialog of one of our windows, not yet on screen: it is placed from
// its final size, which a message box knows only once it is being shown.
QDialog* boxBeingShown(QObject* watched)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || !dialog->parentWidget() ||
        dialog->windowFlags().testFlag(Qt::FramelessWindowHint))
        return nullptr;
    const QWindow* handle = dialog->windowHandle();
    return handle && handle->isExposed() ? nullptr : dialog;
}

void centreOnItsWindow(QDialog* dialog)
{
    const QRect over = dialog->parentWidget()->window()->frameGeometry();
    QRect box(QPoint(), dialog->size());
    box.moveCenter(over.center());
    // Whole on the screen, even over a window partly off it.
    if (const QScreen* screen = dialog->parentWidget()->window()->screen()) {
        const QRect room = screen->availableGeometry();
        box.moveLeft(std::max(room.left(), std::min(box.left(), room.right() - box.width() + 1)));
        box.moveTop(std::max(room.top(), std::min(box.top(), room.bottom() - box.height() + 1)));
    }
    dialog->move(box.topLeft());
}

constexpr const char* uncheckedProperty = "valdoranePlacementUnchecked";

void setPositionAgain(QWindow* handle)
{
    if (handle->type() == Qt::Popup || handle->type() == Qt::ToolTip)
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The widget keeps where it was put; the window handle what it was told.
        if (widget->windowHandle() == handle && widget->pos() != handle->position())
            handle->setPosition(widget->pos());
    }
}

} // namespace

void WindowPlacement::watchApplication()
{
    // Only the X window system places windows this way.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (!qApp || qApp->findChild<WindowPlacement*>(watcherName, Qt::FindDirectChildrenOnly))
        return;
    auto* watcher = new WindowPlacement(qApp);
    watcher->setObjectName(watcherName);
    qApp->installEventFilter(watcher);
}

void WindowPlacement::moveByBackground(QWidget* window)
{
    window->installEventFilter(new BackgroundMover(window));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Expose)
        return QObject::eventFilter(watched, event);
    if (QDialog* dialog = type != QEvent::Expose ? boxBeingShown(watched) : nullptr) {
        centreOnItsWindow(dialog);
    } else if (auto* handle = qobject_cast<QWindow*>(watched); handle && handle->isTopLevel()) {
        // Once per showing: at the first exposure after it.
        if (type == QEvent::Show) {
            handle->setProperty(uncheckedProperty, true);
        } else if (type == QEvent::Expose && handle->isExposed() && handle->property(uncheckedProperty).toBool()) {
            handle->setProperty(uncheckedProperty, false);
            setPositionAgain(handle);
        }
    }
    return QObject::eventFilter(watched, event);
}
