#include "SheetFill.h"

#include "ReportSheet.h"
#include "ScreeningScale.h"
#include "TextRules.h"

#include <initializer_list>
#include <utility>

namespace {

using Copy = std::pair<const char*, const char*>; // label, control

void copyControls(ReportSheet& sheet, const SheetSource& source, std::initializer_list<Copy> copies)
{
    for (const auto& [label, control] : copies)
        sheet.setCaption(QString::fromLatin1(label), source.controlText(QString::fromLatin1(control)));
}

void copyIdentity(ReportSheet& sheet, const SheetSource& source)
{
    copyControls(sheet,
                 source,
                 {{"QRLabel2", "EditNOM"},
                  {"QRLabel3", "EditPRENOM"},
                  {"QRLabel4", "EditNAISSANCE"},
                  {"QRLabel5", "EditEXAMEN"}});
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
    return questionLabels[0];
}

} // namespace

void SheetFill::fillClinique(ReportSheet& sheet, const SheetSource& source)
{
    copyIdentity(sheet, source);
    copyControls(sheet,
                 source,
                 {{"QRLabel37", "COMBOSEX"},
                  {"QRLabel47", "EDITTAILLE"},
                  {"QRLabel34", "EDITPOIDS"},
                  {"QRLabel42", "EDITPOIDS2"}});
    // The ideal weight has no field on screen: it is the one value written here.
    sheet.setCaption(
        QStringLiteral("QRLabel43"),
        QString::fromStdString(valdorane::TextRules::numberText(source.state().PoidsIdeal, source.numberFormat())));
    copyControls(sheet,
                 source,
                 {{"QRLabel1", "EDITTRICIPITAL"},
                  {"QRLabel6", "EDITBRACHIALE"},
                  {"QRLabel10", "EDITPERTEPOIDS"},
                  {"QRLabel12", "EDITPERTE"},
                  {"QRLabel18", "EDITIMC"},
                  {"QRLabel51", "EDITCIRCONFERENCE"},
                  {"QRLabel56", "EDITMUSCULAIRE"}});
}

void SheetFill::fillBiologique(ReportSheet& sheet, const SheetSource& source)
{
    copyIdentity(sheet, source);
    copyControls(sheet,
                 source,
                 {{"QRLabel37", "COMBOSEX"},
                  {"QRLabel47", "EDITALBUMINE"},
                  {"QRLabel34", "EDITPREALBUMINE"},
                  {"QRLabel42", "EDITREACTIVE"},
                  {"QRLabel43", "EDITMUCOIDE"},
                  {"QRLabel1", "EDITTRANSFERRINE"},
                  {"QRLabel6", "EDITLYMPHOCYTES"},
                  {"QRLabel10", "EDITNRI"},
                  {"QRLabel12", "EDITPINI"},
                  {"QRLabel18", "EDITELMORE"},
                  {"QRLabel51", "EDITJONG"},
                  {"QRLabel56", "EDITRAINEY"}});
}

void SheetFill::fillEchelle(ReportSheet& sheet, const SheetSource& source)
{
    copyIdentity(sheet, source);
    for (const valdorane::ScreeningAnswer& answer : valdorane::ScreeningScale::answers()) {
        const QString button = QStringLiteral("FlatRadioButton%1").arg(answer.button);
        if (!source.isChecked(button))
            continue;
        const QuestionLabels& labels = labelsOf(answer.question);
        // The caption as the button shows it now, the points as the scale fixes them.
        sheet.setCaption(QString::fromLatin1(labels.answer), source.controlText(button));
        sheet.setCaption(QString::fromLatin1(labels.points),
                         QString::fromStdString(valdorane::TextRules::integerText(answer.points)));
    }
    sheet.setCaption(QStringLiteral("QRLabel29"),
                     QString::fromStdString(valdorane::TextRules::integerText(source.state().ScoreMNA)));
}
