// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/PatientSearch.h"

#include <QDialog>

#include <optional>

class QTreeWidget;

// The patients the search found, one row each (surname, first name, birth date, sex,
// patient number), the first selected; "Choisir" takes the selected one, "Annuler"
// and Escape none. Every text from the server is shown as plain text.
class PatientChoiceDialog : public QDialog {
    Q_OBJECT
public:
    PatientChoiceDialog(const QList<PatientMatch>& matches, QWidget* parent);

    // The index of the patient chosen; none when cancelled.
    static std::optional<qsizetype> choose(QWidget* parent, const QList<PatientMatch>& matches);

private:
    QTreeWidget* m_list;
};
