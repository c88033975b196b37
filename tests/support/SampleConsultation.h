// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/Consultation.h"
#include "assessment/ConsultationResults.h"
#include "assessment/ScreeningScale.h"
#include "printing/SheetSource.h"
#include "qtsupport/QtNumberFormat.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace printtest {

// A consultation filled without any window, by the names of the controls that would
// show it, and what the calculations make of it.
class SampleConsultation {
public:
    SampleConsultation()
    {
        set({{"EditNOM", "DUPONT"},
             {"EditPRENOM", "Jeanne"},
             {"EditNAISSANCE", "03/05/1931"},
             {"EditEXAMEN", "20/12/2026"},
             {"COMBOSEX", "Masculin"},
             {"EDITTAILLE", "170"},
             {"EDITPOIDS", "60"},
             {"EDITPOIDS2", "65"},
             {"EDITTRICIPITAL", "10"},
             {"EDITBRACHIALE", "25"},
             {"EDITALBUMINE", "35"},
             {"EDITPREALBUMINE", "250"},
             {"EDITREACTIVE", "5"},
             {"EDITMUCOIDE", "800"},
             {"EDITTRANSFERRINE", "2,5"},
             {"EDITLYMPHOCYTES", "1500"}});
        for (const valdorane::ScreeningAnswer& answer : valdorane::ScreeningScale::answers())
            if (answer.selectedAtStart)
                consultation.enterAnswer(answer.button);
    }

    // A field's text, by the name of its control, given as the physician gives it.
    void set(const QString& name, const QString& text)
    {
        const std::string value = text.toStdString();
        if (name == "EditNOM")
            consultation.surname = value;
        else if (name == "EditPRENOM")
            consultation.firstName = value;
        else if (name == "EditNAISSANCE")
            consultation.birth = date(consultation.birthText = value);
        else if (name == "EditEXAMEN")
            consultation.exam = date(consultation.examText = value);
        else {
            consultation.setText(input(name), value);
            consultation.enter(input(name));
        }
    }
    void set(const QMap<QString, QString>& texts)
    {
        for (auto i = texts.begin(); i != texts.end(); ++i)
            set(i.key(), i.value());
    }
    void select(int button) { consultation.enterAnswer(button); }

    // The three calculations and the diagnosis, as the window runs them.
    SheetSource calculated()
    {
        results = valdorane::ConsultationResults::of(consultation, QtNumberFormat::system());
        return {consultation, results, QtNumberFormat::system()};
    }
    QString text(valdorane::Output output) const
    {
        return QString::fromStdString(results.text(output, QtNumberFormat::system()));
    }

    valdorane::Consultation consultation;
    valdorane::ConsultationResults results;

private:
    static valdorane::Input input(const QString& name)
    {
        for (int i = 0; i <= static_cast<int>(valdorane::Input::EDITLYMPHOCYTES); ++i)
            if (name == QLatin1String(valdorane::objectName(static_cast<valdorane::Input>(i))))
                return static_cast<valdorane::Input>(i);
        throw std::invalid_argument("no such input");
    }
    // "03/05/1931" as the date field reads it; blanks read as 0.
    static valdorane::CivilDate date(const std::string& text)
    {
        const QStringList parts = QString::fromStdString(text).split(u'/');
        const auto part = [&](int i) { return parts.size() > i ? parts[i].trimmed().toInt() : 0; };
        return {part(2), part(1), part(0)};
    }
};

} // namespace printtest
