#pragma once
// The values the inspector reads and writes, as one variant, and their text forms. Numbers
// are written and parsed in the classic form ('.' decimals) whatever the process's locale,
// so the panel's markup and its text fields mean the same everywhere.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Math.h"

namespace Tessiv {

// The named values of an enumeration, in declaration order.
struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<std::string, int32_t>> values;
};

struct EnumValue {
    int32_t value = 0;
    const EnumInfo* info = nullptr;
    bool operator==(const EnumValue&) const = default;
    // Where the value stands in info's list; -1 when it is none of them.
    int Index() const;
};

// A member of a type no editor handles, known by its type's name.
struct Unsupported {
    std::string typeName;
    bool operator==(const Unsupported&) const = default;
};

using FieldValue = std::variant<std::monostate, bool, int32_t, float, std::string, EnumValue, engine::Vector2,
                                engine::Vector3, Unsupported>;

std::string FormatNumber(float value);
std::string ToText(const FieldValue& value);
// Whole-text parses; leading/trailing blanks allowed, anything else fails.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// The readable (demangled) name of a type.
std::string TypeName(const std::type_info& type);
// The name without its namespaces: "freefall::Rotator" -> "Rotator".
std::string ShortTypeName(const std::type_info& type);

}  // namespace Tessiv
