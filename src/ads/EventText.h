#pragma once
// Numbers inside analytics event names. Dashboards group events by name, so the
// text of a number must be the same on every device: these never use the locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace DulmoSDK {

class EventText {
public:
    // Plain decimal, left-padded with zeros to at least four digits: 7 → "0007", -3 → "-003".
    static std::string FourDigits(int64_t number);
    // Plain decimal, no grouping: 12345 → "12345".
    static std::string Integer(int64_t number);
    // General format with up to seven significant digits and a '.' decimal point: 1.5 → "1.5".
    static std::string Decimal(double number);
    // True for a non-empty text of ASCII digits only.
    static bool IsDigits(std::string_view text);
};

}  // namespace DulmoSDK
