// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/NumberFormat.h"
#include "assessment/ResultBar.h"

#include <cstddef>
#include <string>

namespace valdorane {

// The inputs the calculations read, by the name of their control.
enum class Input {
    EDITTAILLE,
    EDITPOIDS,
    EDITPOIDS2,
    EDITTRICIPITAL,
    EDITBRACHIALE,
    COMBOSEX,
    EDITALBUMINE,
    EDITPREALBUMINE,
    EDITREACTIVE,
    EDITMUCOIDE,
    EDITTRANSFERRINE,
    EDITLYMPHOCYTES,
};

// The read-only result fields the calculations write.
enum class Output {
    EDITPERTEPOIDS,
    EDITPERTE,
    EDITIMC,
    EDITCIRCONFERENCE,
    EDITMUSCULAIRE,
    EDITNRI,
    EDITPINI,
    EDITELMORE,
    EDITJONG,
    EDITRAINEY,
};

enum class ResultChart { Chart1, Chart2, Chart3 };

inline constexpr std::size_t inputCount = static_cast<std::size_t>(Input::EDITLYMPHOCYTES) + 1;
inline constexpr std::size_t outputCount = static_cast<std::size_t>(Output::EDITRAINEY) + 1;
inline constexpr std::size_t chartCount = static_cast<std::size_t>(ResultChart::Chart3) + 1;

constexpr std::size_t indexOf(Input input)
{
    return static_cast<std::size_t>(input);
}
constexpr std::size_t indexOf(Output output)
{
    return static_cast<std::size_t>(output);
}
constexpr std::size_t indexOf(ResultChart chart)
{
    return static_cast<std::size_t>(chart);
}

const char* objectName(Input input);
const char* objectName(Output output);
const char* objectName(ResultChart chart);

// What a calculation sees of the window: the text of an input at the moment it is
// read, the selection of the screening answers, and where results go, as numbers:
// whoever shows one makes its text. The real widgets implement it, and so do the tests.
class AssessmentForm {
public:
    virtual ~AssessmentForm() = default;

    virtual std::string inputText(Input input) const = 0;
    // button: 1 to 19, the number in FlatRadioButtonN.
    virtual bool isAnswerSelected(int button) const = 0;
    virtual void setResult(Output output, double value) = 0;
    virtual void showChart(ResultChart chart, const ChartContent& content) = 0;
    virtual NumberFormat numberFormat() const = 0;
};

} // namespace valdorane
