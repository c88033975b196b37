// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/OutputFields.h"

#include "assessment/Wordings.h"

namespace valdorane {

namespace {

using I = Input;
constexpr I height = I::EDITTAILLE;
constexpr I weight = I::EDITPOIDS;
constexpr I usual = I::EDITPOIDS2;
constexpr I albumin = I::EDITALBUMINE;

constexpr std::array<OutputField, outputCount> table{{
    {Output::EDITPERTEPOIDS,
     "Perte de poids",
     "Perte de poids",
     "kg",
     "kg",
     nullptr,
     "weight-loss",
     "Perte de poids",
     {weight, usual},
     2},
    {Output::EDITPERTE,
     "Pourcentage de perte de poids",
     "Pourcentage de perte de poids",
     "%",
     "%",
     nullptr,
     "weight-loss-percent",
     "Pourcentage de perte de poids",
     {weight, usual},
     2},
    {Output::EDITIMC,
     screenText(Worded::BodyMassIndex),
     sheetText(Worded::BodyMassIndex),
     "kg/m2",
     "kg/m2",
     "39156-5",
     nullptr,
     "Body mass index (BMI) [Ratio]",
     {weight, height},
     2},
    {Output::EDITCIRCONFERENCE,
     "Circonférence musculaire brachiale",
     "Circonférence musculaire brachiale",
     "cm",
     "cm",
     nullptr,
     "arm-muscle-circumference",
     "Circonférence musculaire brachiale",
     {I::EDITTRICIPITAL, I::EDITBRACHIALE},
     2},
    // The muscle mass takes the bone area of the patient's sex.
    {Output::EDITMUSCULAIRE,
     "Masse musculaire totale",
     "Masse musculaire totale",
     "kg",
     "kg",
     nullptr,
     "total-muscle-mass",
     "Masse musculaire totale",
     {height, I::EDITTRICIPITAL, I::EDITBRACHIALE, I::COMBOSEX},
     4},
    {Output::EDITNRI,
     "Indice NRI de BUZBY",
     "Indice NRI de BUZBY",
     "",
     "1",
     nullptr,
     "nri",
     "Indice NRI de Buzby",
     {albumin, weight, usual},
     3},
    {Output::EDITPINI,
     "Indice PINI de CARPENTIER ",
     "Indice PINI de CARPENTIER ",
     "",
     "1",
     nullptr,
     "pini",
     "Indice PINI de Carpentier",
     {I::EDITREACTIVE, I::EDITMUCOIDE, albumin, I::EDITPREALBUMINE},
     4},
    {Output::EDITELMORE,
     "Indice NSE d' ELMORE",
     "Indice NSE d' ELMORE",
     "",
     "1",
     nullptr,
     "nse",
     "Indice NSE d'Elmore",
     {albumin, I::EDITLYMPHOCYTES, weight, usual},
     4},
    // The ideal weight it divides by comes from the height.
    {Output::EDITJONG,
     "Indice NI de JONG",
     "Indice NI de JONG",
     "",
     "1",
     nullptr,
     "ni-jong",
     "Indice NI de Jong",
     {albumin, I::EDITPREALBUMINE, I::EDITLYMPHOCYTES, weight, height},
     5},
    {Output::EDITRAINEY,
     "Indice NI de RAINEY",
     "Indice NI de RAINEY",
     "",
     "1",
     nullptr,
     "ni-rainey",
     "Indice NI de Rainey",
     {albumin, I::EDITTRANSFERRINE},
     2},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (indexOf(table[i].output) != i)
                return false;
        return true;
    }(),
    "the outputs in the order of Output");

} // namespace

const std::array<OutputField, outputCount>& OutputFields::all()
{
    return table;
}

} // namespace valdorane
