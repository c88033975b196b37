#include "SheetFill.h"

#include "ReportSheet.h"
#include "ScreeningScale.h"
#include "SheetSource.h"
#include "TextRules.h"

#include <initializer_list>
#include <stdexcept>

using valdorane::Input;
using valdorane::Output;

namespace {

struct FromInput {
    const char* label;
    Input input;
};

struct FromOutput {
    const char* label;
    Output output;
};

void put(ReportSheet& sheet, const char* label, const QString& text)
{
    sheet.setCaption(QString::fromLatin1(label), text);
}

void copyInputs(ReportSheet& sheet, const SheetSource& source, std::initializer_list<FromInput> copies)
{
    for (const auto& [label, input] : copies)
        put(sheet, label, source.controlText(input));
}

void copyOutputs(ReportSheet& sheet, const SheetSource& source, std::initializer_list<FromOutput> copies)
{
    for (const auto& [label, output] : copies)
        put(sheet, label, source.controlText(output));
}

void copyIdentity(ReportSheet& sheet, const SheetSource& source)
{
    put(sheet, "QRLabel2", source.controlText(IdentityField::EditNOM));
    put(sheet, "QRLabel3", source.controlText(IdentityField::EditPRENOM));
    put(sheet, "QRLabel4", source.controlText(IdentityField::EditNAISSANCE));
    put(sheet, "QRLabel5", source.controlText(IdentityField::EditEXAMEN));
}

// The answer and points labels of each screening question on the "Echelle" sheet.
struct QuestionLabels {
    valdorane::Question question;
    const char* answer;
    const char* points;
};
constexpr QuestionLabels questionLabels[] = {
    {valdorane::Question::Appetit, "QRLabel1", "QRLabel46"},
    {valdorane::Question::Perte, "QRLabel7", "QRLabel39"},
    {valdorane::Question::Motricite, "QRLabel38", "QRLabel41"},
    {valdorane::Question::IMC, "QRLabel22", "QRLabel49"},
    {valdorane::Question::Neuro, "QRLabel9", "QRLabel30"},
    {valdorane::Question::Stress, "QRLabel52", "QRLabel50"},
};

const QuestionLabels& labelsOf(valdorane::Question question)
{
    for (const QuestionLabels& labels : questionLabels)
        if (labels.question == question)
            return labels;
    throw std::logic_error("no sheet labels for a screening question");
}

} // namespace

void SheetFill::fillClinique(ReportSheet& sheet, const SheetSource& source)
{
    copyIdentity(sheet, source);
    copyInputs(sheet,
               source,
               {{"QRLabel37", Input::COMBOSEX},
                {"QRLabel47", Input::EDITTAILLE},
                {"QRLabel34", Input::EDITPOIDS},
                {"QRLabel42", Input::EDITPOIDS2}});
    // The ideal weight has no field on screen: it is the one value written here.
    put(sheet,
        "QRLabel43",
        QString::fromStdString(valdorane::TextRules::numberText(source.state().PoidsIdeal, source.numberFormat())));
    copyInputs(sheet, source, {{"QRLabel1", Input::EDITTRICIPITAL}, {"QRLabel6", Input::EDITBRACHIALE}});
    copyOutputs(sheet,
                source,
                {{"QRLabel10", Output::EDITPERTEPOIDS},
                 {"QRLabel12", Output::EDITPERTE},
                 {"QRLabel18", Output::EDITIMC},
                 {"QRLabel51", Output::EDITCIRCONFERENCE},
                 {"QRLabel56", Output::EDITMUSCULAIRE}});
}

void SheetFill::fillBiologique(ReportSheet& sheet, const SheetSource& source)
{
    copyIdentity(sheet, source);
    copyInputs(sheet,
               source,
               {{"QRLabel37", Input::COMBOSEX},
                {"QRLabel47", Input::EDITALBUMINE},
                {"QRLabel34", Input::EDITPREALBUMINE},
                {"QRLabel42", Input::EDITREACTIVE},
                {"QRLabel43", Input::EDITMUCOIDE},
                {"QRLabel1", Input::EDITTRANSFERRINE},
                {"QRLabel6", Input::EDITLYMPHOCYTES}});
    copyOutputs(sheet,
                source,
                {{"QRLabel10", Output::EDITNRI},
                 {"QRLabel12", Output::EDITPINI},
                 {"QRLabel18", Output::EDITELMORE},
                 {"QRLabel51", Output::EDITJONG},
                 {"QRLabel56", Output::EDITRAINEY}});
}

void SheetFill::fillEchelle(ReportSheet& sheet, const SheetSource& source)
{
    copyIdentity(sheet, source);
    for (const valdorane::ScreeningAnswer& answer : valdorane::ScreeningScale::answers()) {
        if (!source.isAnswerSelected(answer.button))
            continue;
        const QuestionLabels& labels = labelsOf(answer.question);
        // The caption as the button shows it now, the points as the scale fixes them.
        put(sheet, labels.answer, source.answerCaption(answer.button));
        put(sheet, labels.points, QString::fromStdString(valdorane::TextRules::integerText(answer.points)));
    }
    put(sheet, "QRLabel29", QString::fromStdString(valdorane::TextRules::integerText(source.state().ScoreMNA)));
}
