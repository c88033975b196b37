// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace valdorane {

// The separators of the system's regional settings, as UTF-8 texts, handed in by
// the caller so that the domain stays free of any locale machinery.
struct NumberFormat {
    std::string decimal = ".";
    std::string thousands = ",";
};

} // namespace valdorane
