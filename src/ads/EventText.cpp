/*
 * Turns numbers into locale-independent text for event names and tests text for plain digits.
 */
#include "ads/EventText.h"

#include <fmt/format.h>

namespace DulmoSDK {

// fmt formats without the locale unless asked with 'L'.
std::string EventText::FourDigits(int64_t number) {
    return fmt::format("{0:04}", number);
}

std::string EventText::Integer(int64_t number) {
    return fmt::format("{0}", number);
}

std::string EventText::Decimal(double number) {
    // From eight integer digits on, this switches to an exponent: 1234567 gives "1234567",
    // 12345678 gives "1.234568e+07".
    return fmt::format("{0:.7g}", number);
}

bool EventText::IsDigits(std::string_view text) {
    // The loop alone would accept an empty text.
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace DulmoSDK
