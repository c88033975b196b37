// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioGroup.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* accessibleGroups(const QString& className, QObject* object)
{
    if (className != QLatin1String(RadioGroup::staticMetaObject.className()))
        return nullptr;
    auto* group = qobject_cast<RadioGroup*>(object);
    return group ? new QAccessibleWidget(group, QAccessible::Grouping) : nullptr;
}

} // namespace

RadioGroup::RadioGroup(QWidget* parent) : QWidget(parent)
{
    static const bool accessible = (QAccessible::installFactory(accessibleGroups), true);
    Q_UNUSED(accessible);
}
