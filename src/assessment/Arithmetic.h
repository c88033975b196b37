// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace valdorane {

// The calculations evaluate every formula in extended precision (x87, 64-bit
// mantissa) and keep each result as a 64-bit double. Products and differences of
// integer inputs are 32-bit integer operations, which wrap rather than overflow.
class Arithmetic {
public:
    // A division by zero is an error, never an infinity. Throws AssessmentError:
    // "Division par zéro en virgule flottante" for x / 0,
    // "Opération en virgule flottante incorrecte" for 0 / 0.
    static long double divide(long double dividend, long double divisor);

    static int product(int a, int b);
    static int difference(int a, int b);
};

} // namespace valdorane
