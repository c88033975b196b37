// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

class QWidget;

// What assistive technology is not shown: rules, bands and pictures that carry
// no information. Qt lists every child widget of a window as an accessible
// child; a window that holds decorations lists all of its children but those.
namespace Accessibility {

// To be called first in the window's constructor, before any child exists and
// before anything asks for the window's accessible interface.
void hideDecorationsIn(QWidget* window);

// Left out, with everything inside it, of the children its window lists.
void setDecorative(QWidget* decoration);
bool isDecorative(const QWidget* widget);

// Tells text to a screen reader at once, as a notification that shows within
// parent for a few seconds: for a change that the focused control does not tell
// itself, such as the diagnosis that a tick changed. Screen readers present a
// notification when it shows; a change of name or description of the focused
// control reaches some of them without its new text. Texts told within one turn of
// the event loop are told as one, in order.
void announce(QWidget* parent, const QString& text);
// The notification an announce() shows, named by its text; nullptr when none shows.
QWidget* shownAnnouncement(const QWidget* parent);

// Qt's accessibility asks a factory for the interface of each object by its class
// name: this one answers for Widget alone, with an Interface(widget).
template <typename Widget, typename Interface>
QAccessibleInterface* interfaceOf(const QString& className, QObject* object)
{
    if (className != QLatin1String(Widget::staticMetaObject.className()))
        return nullptr;
    auto* widget = qobject_cast<Widget*>(object);
    return widget ? new Interface(widget) : nullptr;
}

// Every Widget gets an Interface(widget): to be called in Widget's constructor, which
// installs the factory on its first run.
template <typename Widget, typename Interface> void useInterface()
{
    static const bool installed = (QAccessible::installFactory(&interfaceOf<Widget, Interface>), true);
    Q_UNUSED(installed);
}

} // namespace Accessibility
