#include "foundation/MathX.h"

#include <cstdlib>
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
    const int quotient = p / d;
    r = p - d * quotient;
    return quotient;
}

int MathX::PGCD(int A, int B) {
    int larger = std::abs(A);
    int smaller = std::abs(B);
    if (larger < smaller) std::swap(larger, smaller);
    while (smaller != 0) {
        const int remainder = larger % smaller;
        larger = smaller;
        smaller = remainder;
    }
    return larger;
}

float MathX::Remap(float value, float iMin, float iMax, float fMin, float fMax) {
    const float t = engine::Clamp01((value - iMin) / (iMax - iMin));
    return fMin + (fMax - fMin) * t;
}

}  // namespace VelmoraTools
