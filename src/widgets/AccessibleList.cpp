// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/AccessibleList.h"

#include "widgets/Accessibility.h"
#include "widgets/ReadOnlyTextAccess.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

const char* const namedList = "valdoraneNamedList";

// Qt's list interface but for its name: the caption, and the item as value and text.
class CaptionedList final : public QAccessibleWidget, public ReadOnlyTextAccess {
public:
    explicit CaptionedList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    // The item as shown, to be read, not edited.
    QString shownText() const override { return list()->currentText(); }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* captionedLists(const QString& className, QObject* object)
{
    auto* list = qobject_cast<QComboBox*>(object);
    // Asked first for the object's own class, before any of its base classes.
    if (!list || className != QLatin1String(object->metaObject()->className()) || !list->property(namedList).toBool())
        return nullptr;
    return new CaptionedList(list);
}

} // namespace

void Accessibility::nameList(QComboBox* list, const QString& caption)
{
    static const bool installed = (QAccessible::installFactory(captionedLists), true);
    Q_UNUSED(installed);
    list->setProperty(namedList, true);
    list->setAccessibleName(caption);
    // The notification comes before anything the new item leads to, which is told after it.
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [list] {
        if (list->hasFocus())
            Accessibility::announce(list->window(), list->currentText());
    });
}
