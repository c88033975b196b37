// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace valdorane {

// A colour as the program names them: (red, green, blue), each 0 to 255.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colours {
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb orange{255, 128, 0}; // a normal or neutral value
inline constexpr Rgb red{255, 0, 0};      // a value that signals undernutrition
} // namespace colours

} // namespace valdorane
