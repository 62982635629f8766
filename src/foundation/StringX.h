#pragma once
// Number texts for the interface: abbreviations (12.34K, 1.23M) and thousands separators.
#include <cstdint>
#include <string>

namespace VelmoraTools {

class StringX {
public:
    // Written like "#.##" (at most two decimals, no trailing zeros, invariant culture),
    // then abbreviated with Format.
    static std::string ToStringFormated(float value);
    static std::string ToStringFormated(double value);
    static std::string ToStringFormated(int value);
    static std::string ToStringFormated(int64_t value);

    // Abbreviates a number text: from a thousand on, the leading digits, two cut-off
    // decimals after a point (left out when "00") and K, M, B, T, Q, KQ...; below, the
    // integer part with the fraction after a comma.
    static std::string Format(const std::string& number);
    // "1 234 567" with the default separator.
    static std::string SeparateThousands(int64_t value, const std::string& separator = " ");

    // K, M, B, T, Q for 1..5 thousands; above, the suffix of (n - 5) followed by Q.
    static std::string ThousandsSuffix(int thousands);
};

}  // namespace VelmoraTools
