#pragma once
// Small integer and float helpers.
namespace VelmoraTools {

class MathX {
public:
    static bool Inside(float value, float min, float max) { return min <= value && value <= max; }
    // Quotient truncated toward zero; `r` = p - d * quotient (negative for negative p).
    // A zero divisor is logged and gives quotient 0, remainder p. INT_MIN / -1, whose
    // quotient 2^31 has no int, is logged and gives quotient INT_MIN (the same bits,
    // as in wrapping arithmetic) and remainder 0.
    static int EuclidianDivision(int p, int d, int& r);
    // Greatest common divisor (never negative) by repeated remainder; PGCD(0, 0) is 0.
    // The one divisor without an int, 2^31 (PGCD(INT_MIN, 0), PGCD(INT_MIN, INT_MIN)),
    // is logged and gives INT_MIN (the same bits).
    static int PGCD(int A, int B);
    // Maps [iMin, iMax] onto [fMin, fMax], clamped: the result never leaves [fMin, fMax].
    static float Remap(float value, float iMin, float iMax, float fMin, float fMax);
};

}  // namespace VelmoraTools
