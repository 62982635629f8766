/*
 * Converts inspector values to text and parses typed numbers back, independent of the locale. Also
 * turns runtime type information into readable names. The parsers accept a number only when it
 * fills the whole trimmed text, and return nullopt otherwise.
 */
#include "devtools/FieldValue.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <memory>

namespace Tessiv {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

// Position in the type's table, not the number itself: with values 10, 20 and 30, a value of 20
// gives 1. If two names share a number, the first wins.
int EnumValue::Index() const {
    if (info == nullptr) return -1;
    for (size_t i = 0; i < info->values.size(); ++i) {
        if (info->values[i].second == value) return static_cast<int>(i);
    }
    return -1;
}

// fmt without the 'L' flag never consults the locale: shortest text that reads back the same.
std::string FormatNumber(float value) {
    return fmt::format("{}", value);
}

std::string ToText(const FieldValue& value) {
    // One overload per alternative of the variant, so adding an alternative without one here fails
    // to compile.
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool on) const { return on ? "True" : "False"; }
        std::string operator()(int32_t number) const { return fmt::format("{}", number); }
        std::string operator()(float number) const { return FormatNumber(number); }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(const EnumValue& choice) const {
            const int index = choice.Index();
            // A number without a name is shown as the number itself.
            return index >= 0 ? choice.info->values[static_cast<size_t>(index)].first
                              : fmt::format("{}", choice.value);
        }
        std::string operator()(const engine::Vector2& v) const {
            return fmt::format("({}, {})", FormatNumber(v.x), FormatNumber(v.y));
        }
        std::string operator()(const engine::Vector3& v) const {
            return fmt::format("({}, {}, {})", FormatNumber(v.x), FormatNumber(v.y), FormatNumber(v.z));
        }
        std::string operator()(const Unsupported& other) const { return other.typeName; }
    };
    return std::visit(Visitor{}, value);
}

std::optional<int32_t> ParseInt(std::string_view text) {
    text = Trimmed(text);
    // from_chars takes a leading minus but no plus, so a plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check rejects trailing characters such as "12x", and the error check rejects numbers
    // beyond 32 bits such as 3000000000.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float number = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "1e3" reads as 1000, while "1,5" stops at the comma and is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free rather than
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // Falls back to the raw name when demangling fails.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = TypeName(type);
    // Cuts after the last "::", so engine::Vector3 becomes Vector3; a name without one is returned
    // whole.
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace Tessiv
