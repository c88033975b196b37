// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/PatientChoiceDialog.h"

#include "exchange/ExchangeTexts.h"
#include "record/RecordDates.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace T = ExchangeTexts;

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QString shown(const QString& text)
{
    return text.isEmpty() ? utf8(T::unknownValue) : text;
}

} // namespace

PatientChoiceDialog::PatientChoiceDialog(const QList<PatientMatch>& matches, QWidget* parent)
    : QDialog(parent), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("PatientChoiceDialog"));
    setWindowTitle(utf8(T::choiceTitle));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(utf8(T::choiceHeading), this);
    heading->setTextFormat(Qt::PlainText);
    heading->setBuddy(m_list);
    layout->addWidget(heading);

    m_list->setObjectName(QStringLiteral("PatientList"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({utf8(T::columnSurname),
                             utf8(T::columnFirstName),
                             utf8(T::columnBirth),
                             utf8(T::columnSex),
                             utf8(T::columnIpp)});
    m_list->setAccessibleName(utf8(T::choiceHeading));
    for (const PatientMatch& m : matches) {
        const QString birth = valdorane::RecordDates::shownText(m.birth).trimmed();
        auto* row = new QTreeWidgetItem(m_list,
                                        {shown(m.surname),
                                         shown(m.firstName),
                                         shown(birth == QLatin1String("/  /") ? QString() : birth),
                                         shown(m.sex),
                                         shown(m.ipp)});
        row->setToolTip(0, m.reference);
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* choose = buttons->addButton(utf8(T::choose), QDialogButtonBox::AcceptRole);
    buttons->addButton(utf8(T::cancel), QDialogButtonBox::RejectRole);
    choose->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemActivated, this, &QDialog::accept);
    layout->addWidget(buttons);
    // As tall as its rows, up to the most a search gives.
    const int rows = m_list->sizeHintForRow(0) * int(matches.size()) + m_list->header()->sizeHint().height() +
                     2 * m_list->frameWidth() + 4;
    m_list->setFixedHeight(std::clamp(rows, 60, 420));
    resize(std::max(sizeHint().width(), 560), sizeHint().height());
    m_list->setFocus(Qt::OtherFocusReason);
}

std::optional<qsizetype> PatientChoiceDialog::choose(QWidget* parent, const QList<PatientMatch>& matches)
{
    PatientChoiceDialog dialog(matches, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const int row = dialog.m_list->indexOfTopLevelItem(dialog.m_list->currentItem());
    return row < 0 ? std::nullopt : std::optional<qsizetype>(row);
}
