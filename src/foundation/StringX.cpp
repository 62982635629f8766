/*
 * Turns numbers into short interface texts. The ToStringFormated overloads first write a plain
 * number text, in which zero is empty, and Format then abbreviates it or restores the zero.
 * SeparateThousands works on its own and keeps every digit.
 */
#include "foundation/StringX.h"

#include <fmt/format.h>

namespace VelmoraTools {

namespace {

// "#.##": rounded to two decimals, trailing zeros and a zero integer part left out.
std::string TwoDecimalPattern(double value) {
    std::string text = fmt::format("{0:.2f}", value);
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.erase(0, 1);
    }
    const size_t point = text.find('.');
    // Zeros are stripped only when there is a point, which also stops the loop: "100.00" becomes
    // "100", not "1".
    if (point != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    if (text.size() >= 1 && text[0] == '0') text.erase(0, 1);  // "0.5" -> ".5", "0" -> ""
    // A value that rounds to zero loses its sign here, so -0.001 gives an empty text and Format
    // shows "0".
    if (text.empty()) return {};
    return negative ? "-" + text : text;
}

}  // namespace

std::string StringX::ToStringFormated(float value) {
    return Format(TwoDecimalPattern(static_cast<double>(value)));
}
std::string StringX::ToStringFormated(double value) {
    return Format(TwoDecimalPattern(value));
}
std::string StringX::ToStringFormated(int value) {
    return Format(value == 0 ? std::string() : std::to_string(value));
}
std::string StringX::ToStringFormated(int64_t value) {
    return Format(value == 0 ? std::string() : std::to_string(value));
}

std::string StringX::ThousandsSuffix(int thousands) {
    static const char* const SUFFIXES[] = {"", "K", "M", "B", "T", "Q"};
    if (thousands <= 0) return {};
    if (thousands <= 5) return SUFFIXES[thousands];
    // Each further five thousands add a Q: 6 gives "KQ", 10 gives "QQ".
    return ThousandsSuffix(thousands - 5) + "Q";
}

std::string StringX::Format(const std::string& number) {
    // The sign stays in front and does not count as a digit.
    const bool negative = !number.empty() && number[0] == '-';
    const std::string digits = negative ? number.substr(1) : number;
    const size_t point = digits.find('.');
    const std::string integerPart = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    const std::string sign = negative ? "-" : "";

    // d is the power of ten of the leading digit, or -1 when the integer part is empty, as in
    // ".5".
    const int d = static_cast<int>(integerPart.size()) - 1;
    if (d > 2) {
        // One to three digits lead. "1234567" has d = 6, so lead is 1, the decimals are "23" and
        // the suffix is number 2: "1.23M". Digits are cut, not rounded, so "1999" gives "1.99K";
        // any fraction is dropped.
        const size_t lead = static_cast<size_t>(d % 3 + 1);
        const std::string decimals = integerPart.substr(lead, 2);
        std::string result = sign + integerPart.substr(0, lead);
        if (decimals != "00") result += "." + decimals;
        return result + ThousandsSuffix(d / 3);
    }
    std::string result = sign + (integerPart.empty() ? std::string("0") : integerPart);
    if (!fraction.empty()) result += "," + fraction;
    return result;
}

std::string StringX::SeparateThousands(int64_t value, const std::string& separator) {
    // Digits only; the sign is put back in front so it never gets a separator after it.
    const bool negative = value < 0;
    // Removing the sign from the text avoids negating the value, which would overflow for the
    // smallest int64_t.
    std::string digits = std::to_string(value);
    if (negative) digits.erase(0, 1);
    // The leading group takes the digits left over from groups of three. With none left over, as
    // in "123456", result starts empty and the check below prevents a separator in front.
    const size_t lead = digits.size() % 3;
    std::string result = digits.substr(0, lead);
    for (size_t at = lead; at + 3 <= digits.size(); at += 3) {
        if (!result.empty()) result += separator;
        result += digits.substr(at, 3);
    }
    return negative ? "-" + result : result;
}

}  // namespace VelmoraTools
