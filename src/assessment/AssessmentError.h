// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace valdorane {

// A failure of a calculation step, carrying the French message the user sees.
class AssessmentError : public std::runtime_error {
public:
    explicit AssessmentError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace valdorane
