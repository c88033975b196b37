// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Accessibility.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {

const char* const hidesDecorations = "valdoraneHidesDecorations";
const char* const decorative = "valdoraneDecorative";
const char* const announcement = "valdoraneAnnouncement";
const char* const announcedThisTurn = "valdoraneAnnouncedThisTurn";
// Between texts told together, a pause in speech.
const char* const announcementSeparator = ". ";
// Long enough to be found by a screen reader that reads it again, short enough not
// to pile up.
constexpr int announcementMs = 5000;

// A window's interface that lists its children as Qt does, decorations left out.
class DecorationFreeWindow final : public QAccessibleWidget {
public:
    DecorationFreeWindow(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = shownChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(shownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> shownChildren() const
    {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Other windows and menus are no children, as for Qt's own interfaces.
            if (child && !child->isWindow() && !qobject_cast<QMenu*>(child) && !Accessibility::isDecorative(child))
                children.append(child);
        }
        return children;
    }
};

QAccessibleInterface* decorationFreeWindows(const QString& className, QObject* object)
{
    auto* window = qobject_cast<QWidget*>(object);
    // Asked first for the object's own class, before any of its base classes.
    if (!window || className != QLatin1String(object->metaObject()->className()) ||
        !window->property(hidesDecorations).toBool())
        return nullptr;
    const QAccessible::Role role = qobject_cast<QDialog*>(window) ? QAccessible::Dialog
                                   : window->isWindow()           ? QAccessible::Window
                                                                  : QAccessible::Client;
    return new DecorationFreeWindow(window, role);
}

QAccessibleInterface* announcements(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || className != QLatin1String(object->metaObject()->className()) ||
        !widget->property(announcement).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Notification);
}

} // namespace

void Accessibility::hideDecorationsIn(QWidget* window)
{
    static const bool installed = (QAccessible::installFactory(decorationFreeWindows), true);
    Q_UNUSED(installed);
    window->setProperty(hidesDecorations, true);
}

void Accessibility::setDecorative(QWidget* decoration)
{
    decoration->setProperty(decorative, true);
}

bool Accessibility::isDecorative(const QWidget* widget)
{
    return widget->property(decorative).toBool();
}

void Accessibility::announce(QWidget* parent, const QString& text)
{
    static const bool installed = (QAccessible::installFactory(announcements), true);
    Q_UNUSED(installed);
    QString told = text;
    if (QWidget* shown = shownAnnouncement(parent)) {
        // Texts told in one turn of the event loop are read together, in order: a list's
        // new item, then the diagnosis it leads to.
        if (shown->property(announcedThisTurn).toBool())
            told = shown->accessibleName() + QLatin1String(announcementSeparator) + text;
        delete shown;
    }
    // A new object each time: its name is read when it shows, not from a change event.
    auto* note = new QWidget(parent);
    note->setObjectName(QStringLiteral("Announcement"));
    note->setProperty(announcement, true);
    note->setProperty(announcedThisTurn, true);
    QTimer::singleShot(0, note, [note] { note->setProperty(announcedThisTurn, false); });
    note->setAccessibleName(told);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setFocusPolicy(Qt::NoFocus);
    note->setGeometry(0, 0, 1, 1);
    note->show();
    QTimer::singleShot(announcementMs, note, &QObject::deleteLater);
}

QWidget* Accessibility::shownAnnouncement(const QWidget* parent)
{
    for (QWidget* child : parent->findChildren<QWidget*>(QStringLiteral("Announcement"), Qt::FindDirectChildrenOnly))
        if (child->property(announcement).toBool())
            return child;
    return nullptr;
}
