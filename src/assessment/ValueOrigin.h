// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/CivilDate.h"

#include <string>

namespace valdorane {

// Where the value a field shows comes from, for the patient on screen. Only a value
// the physician gave, or one a record or the patient's file gave, is judged and
// recorded: an example value at start, or one left from the previous patient, is
// shown and calculated with, never taken for this patient's.
enum class Origin {
    NotEntered, // an example value, or the previous patient's
    Entered,    // changed, confirmed or stepped by the physician
    Opened,     // from a saved record
    FromFile,   // from the patient's file on the hospital's server
};

struct ValueOrigin {
    Origin kind = Origin::NotEntered;
    // From the patient's file: the day it was measured, and the server's reference
    // of the observation it came from ("Observation/123").
    CivilDate measured{};
    std::string source{};

    bool isGiven() const { return kind != Origin::NotEntered; }

    friend bool operator==(const ValueOrigin&, const ValueOrigin&) = default;
};

} // namespace valdorane
