#pragma once
// Small integer and float helpers.
namespace VelmoraTools {

class MathX {
public:
    static bool Inside(float value, float min, float max) { return min <= value && value <= max; }
    // Quotient truncated toward zero; `r` = p - d * quotient (negative for negative p).
    // A zero divisor is logged and gives quotient 0, remainder p.
    static int EuclidianDivision(int p, int d, int& r);
    // Greatest common divisor by repeated remainder; PGCD(0, 0) is 0.
    static int PGCD(int A, int B);
    // Maps [iMin, iMax] onto [fMin, fMax], clamped: the result never leaves [fMin, fMax].
    static float Remap(float value, float iMin, float iMax, float fMin, float fMax);
};

}  // namespace VelmoraTools
