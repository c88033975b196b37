// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace valdorane {

// The ideal weight both calculations use, in kg, from the height in cm:
// (height × height) × 21.75 / 10000, the square a 32-bit integer product.
class IdealWeight {
public:
    static double of(int heightCm);
};

} // namespace valdorane
