// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/CivilDate.h"

namespace valdorane {

// A weight loss measured between an earlier weighing and today's: what it compares
// and what it comes to.
struct MeasuredLoss {
    double percent = 0;    // of the earlier weight; negative for a gain
    int days = 0;          // from the earlier weighing to today's, at least 1
    int earlierWeight = 0; // kg, as that consultation's EDITPOIDS showed it
    CivilDate earlierExam; // the day of that weighing
    int weight = 0;        // kg, today's EDITPOIDS
    CivilDate exam;        // today's

    friend bool operator==(const MeasuredLoss&, const MeasuredLoss&) = default;
};

} // namespace valdorane
