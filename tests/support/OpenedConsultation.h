// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/Consultation.h"

namespace recordtest {

// What a consultation reads back as from its record: every value it gave, opened,
// and its earlier consultations those of the patient it records.
inline valdorane::Consultation opened(valdorane::Consultation c)
{
    for (valdorane::ValueOrigin& origin : c.origins)
        if (origin.isGiven())
            origin = {valdorane::Origin::Opened};
    for (valdorane::ValueOrigin& origin : c.answerOrigins)
        if (origin.isGiven())
            origin = {valdorane::Origin::Opened};
    if (!c.earlier.empty())
        c.followed = c.identity();
    return c;
}

} // namespace recordtest
