// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/RecordCodes.h"

#include "assessment/OutputFields.h"

#include <stdexcept>

namespace valdorane {

namespace {

constexpr const char* loinc = RecordCodes::loinc;

// Indexed by Input. Checked against LOINC: body height, body weight, albumin,
// prealbumin, C-reactive protein, transferrin and the lymphocyte count. LOINC's
// mid-arm circumference codes name the side, which the field does not, and no
// LOINC code was found for the usual weight or the triceps skinfold: those are ours.
// Orosomucoid (alpha-1-acid glycoprotein) carries LOINC's code beside ours: that
// code was found only in a third party's table.
constexpr std::array<InputCode, inputCount> inputCodes{{
    {Input::EDITTAILLE,
     "8302-2",
     nullptr,
     "Body height",
     "cm",
     "vital-signs",
     "http://hl7.org/fhir/StructureDefinition/bodyheight"},
    {Input::EDITPOIDS,
     "29463-7",
     nullptr,
     "Body weight",
     "kg",
     "vital-signs",
     "http://hl7.org/fhir/StructureDefinition/bodyweight"},
    {Input::EDITPOIDS2, nullptr, "usual-weight", "Poids habituel", "kg", "exam", nullptr},
    {Input::EDITTRICIPITAL, nullptr, "triceps-skinfold", "Pli cutané tricipital", "mm", "exam", nullptr},
    {Input::EDITBRACHIALE, nullptr, "arm-circumference", "Circonférence brachiale", "cm", "exam", nullptr},
    {Input::COMBOSEX, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, // the Patient's gender
    {Input::EDITALBUMINE, "1751-7", nullptr, "Albumin [Mass/volume] in Serum or Plasma", "g/L", "laboratory", nullptr},
    {Input::EDITPREALBUMINE,
     "14338-8",
     nullptr,
     "Prealbumin [Mass/volume] in Serum or Plasma",
     "mg/L",
     "laboratory",
     nullptr},
    {Input::EDITREACTIVE,
     "1988-5",
     nullptr,
     "C reactive protein [Mass/volume] in Serum or Plasma",
     "mg/L",
     "laboratory",
     nullptr},
    {Input::EDITMUCOIDE,
     "2685-6",
     "orosomucoid",
     "Alpha-1-acid glycoprotein [Mass/volume] in Serum or Plasma",
     "mg/L",
     "laboratory",
     nullptr},
    {Input::EDITTRANSFERRINE,
     "3034-6",
     nullptr,
     "Transferrin [Mass/volume] in Serum or Plasma",
     "g/L",
     "laboratory",
     nullptr},
    {Input::EDITLYMPHOCYTES, "26474-7", nullptr, "Lymphocytes [#/volume] in Blood", "/mm3", "laboratory", nullptr},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < inputCodes.size(); ++i)
            if (indexOf(inputCodes[i].input) != i)
                return false;
        return true;
    }(),
    "the input codes in the order of Input");

// Indexed by Question. The items of the LOINC panel 107107-5, as the HL7 US Core
// example of the panel codes them; that example records the body-mass index item
// as the measured index, while the page records the band the physician chose, for
// which LOINC has no item: that one is ours.
constexpr std::array<RecordCode, questionCount> questionCodes{{
    {loinc,
     "107108-3",
     "Has food intake declined due to loss of appetite, digestive problems, chewing or swallowing difficulties 3 "
     "months",
     "1"},
    {loinc, "107109-1", "Weight loss 3 months", "1"},
    {loinc, "107113-3", "Neuropsychological problems", "1"},
    {loinc, "107110-9", "Decreased mobility due to loss of weight", "1"},
    {nullptr, "mna-bmi-band", "Index de masse corporelle (réponse MNA)", "1"},
    {loinc, "107111-7", "Has suffered psychological stress or acute disease 3 months", "1"},
}};

// The answers of LOINC's lists for those items that the US Core example and LOINC's
// generic answers give: "moderate decrease", "no weight loss", "does not go out",
// "no psychological problems", "yes", "no". By button.
constexpr std::array<const char*, answerCount> loincAnswers{nullptr,
                                                            "LA34821-1",
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            "LA34826-0",
                                                            nullptr,
                                                            "LA34828-6",
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            "LA34832-8",
                                                            "LA33-6",
                                                            "LA32-8"};

} // namespace

const std::string& RecordCodes::base()
{
    static const std::string address = VALDORANE_CANONICAL_BASE;
    return address;
}

const std::string& RecordCodes::ours()
{
    static const std::string address = base() + "/CodeSystem/valdorane";
    return address;
}

std::string RecordCodes::extension(const char* name)
{
    return base() + "/StructureDefinition/" + name;
}

const std::string& RecordCodes::consultationSystem()
{
    static const std::string address = base() + "/NamingSystem/consultation";
    return address;
}

const std::string& RecordCodes::resourceSystem()
{
    static const std::string address = base() + "/NamingSystem/consultation-resource";
    return address;
}

const std::string& RecordCodes::placeholderIppSystem()
{
    static const std::string address = base() + "/NamingSystem/ipp";
    return address;
}

bool RecordCodes::isOurs(const std::string& system)
{
    // The first records were written before the base could be set: under this one.
    return system == ours() || system == "https://valdorane.example.org/fhir/CodeSystem/valdorane";
}

const RecordCode& RecordCodes::loss(LossPeriod alternative)
{
    static constexpr std::array<RecordCode, 3> codes{{
        {nullptr, "weight-loss-usual-weight", "Perte de poids par rapport au poids habituel", "%"},
        {nullptr, "weight-loss-one-month", "Perte de poids mesurée en 1 mois", "%"},
        {nullptr, "weight-loss-six-months", "Perte de poids mesurée en 6 mois", "%"},
    }};
    return codes.at(static_cast<std::size_t>(alternative));
}

const RecordCodes::Grade& RecordCodes::severe()
{
    static constexpr Grade grade{{icd10, "E43", "Unspecified severe protein-energy malnutrition", "1"},
                                 {snomed, "24484000", "Severe", "1"}};
    return grade;
}

const RecordCodes::Grade& RecordCodes::moderate()
{
    static constexpr Grade grade{{icd10, "E44.0", "Moderate protein-energy malnutrition", "1"},
                                 {snomed, "6736007", "Moderate", "1"}};
    return grade;
}

const InputCode& RecordCodes::input(Input input)
{
    const InputCode& code = inputCodes.at(indexOf(input));
    if (code.unit == nullptr)
        throw std::out_of_range("COMBOSEX has no observation");
    return code;
}

// Indexed by Output, from the outputs' own table: the body-mass index is LOINC's,
// the other indices ours.
const RecordCode& RecordCodes::output(Output output)
{
    static const std::array<RecordCode, outputCount> table = [] {
        std::array<RecordCode, outputCount> codes{};
        for (const OutputField& field : OutputFields::all())
            codes[indexOf(field.output)] = {
                field.loinc ? loinc : nullptr, field.loinc ? field.loinc : field.code, field.display, field.ucum};
        return codes;
    }();
    return table[indexOf(output)];
}

const RecordCode& RecordCodes::question(Question question)
{
    return questionCodes.at(indexOf(question));
}

std::string RecordCodes::answerCode(int button)
{
    return "answer-" + std::to_string(button);
}

const char* RecordCodes::loincAnswer(int button)
{
    return loincAnswers.at(static_cast<std::size_t>(button - 1));
}

const char* RecordCodes::periodCode(LossPeriod period)
{
    static constexpr std::array codes{"usual-weight", "one-month", "six-months"};
    return codes.at(static_cast<std::size_t>(period));
}

} // namespace valdorane
