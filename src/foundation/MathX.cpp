/*
 * Integer division, greatest common divisor and clamped remapping of floats. The two integer
 * methods log an input whose result does not exist or does not fit in an int and return a fixed
 * fallback, so callers get no exception.
 */
#include "foundation/MathX.h"

#include <climits>
#include <cstdint>
#include <utility>

#include "engine/Log.h"
#include "engine/Math.h"

namespace VelmoraTools {

int MathX::EuclidianDivision(int p, int d, int& r) {
    if (d == 0) {
        engine::Log::Error("MathX.EuclidianDivision: division of {0} by zero; quotient 0, remainder {0}", p);
        r = p;
        return 0;
    }
    // This overflow is undefined behaviour in C++, so it has to be caught before the division
    // below.
    if (p == INT_MIN && d == -1) {
        engine::Log::Error(
            "MathX.EuclidianDivision: {0} / -1 does not fit in an int; quotient {0}, remainder 0", p);
        r = 0;
        return INT_MIN;
    }
    const int quotient = p / d;
    r = p - d * quotient;
    return quotient;
}

int MathX::PGCD(int A, int B) {
    // Magnitudes in unsigned arithmetic: |INT_MIN| has no int.
    auto magnitude = [](int value) {
        return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    };
    uint32_t larger = magnitude(A);
    uint32_t smaller = magnitude(B);
    if (larger < smaller) std::swap(larger, smaller);
    // PGCD(12, 18) steps through (18, 12), (12, 6) and (6, 0), and gives 6.
    while (smaller != 0) {
        const uint32_t remainder = larger % smaller;
        larger = smaller;
        smaller = remainder;
    }
    if (larger > static_cast<uint32_t>(INT_MAX)) {
        engine::Log::Error("MathX.PGCD({0}, {1}): the divisor 2^31 does not fit in an int; {2}", A, B,
                           INT_MIN);
        return INT_MIN;
    }
    return static_cast<int>(larger);
}

float MathX::Remap(float value, float iMin, float iMax, float fMin, float fMax) {
    // Remap(5, 0, 10, 100, 200) has t = 0.5 and gives 150; a value of 20 clamps t to 1 and gives
    // 200.
    const float t = engine::Clamp01((value - iMin) / (iMax - iMin));
    return fMin + (fMax - fMin) * t;
}

}  // namespace VelmoraTools
