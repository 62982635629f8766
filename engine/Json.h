#pragma once
// JSON for plain records over nlohmann::ordered_json, so files keep the members in
// declaration order. Reading never throws into callers: bad text, a member of the
// wrong type or a number its member cannot hold gives false and a message that names
// the member.
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using OrderedJson = nlohmann::ordered_json;

// Far deeper than any file of ours nests. The decoders and writers recurse once per
// level, so a crafted file nested deeper is refused before it is decoded.
inline constexpr int MAX_JSON_DEPTH = 128;

// Thrown inside from_json only, and caught by the functions below; `path` names the
// member ("outer.inner") whose value could not be read.
class JsonMemberError : public std::runtime_error {
public:
    JsonMemberError(std::string path, const std::string& reason);
    const std::string& Path() const { return m_path; }
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

namespace json_detail {

// nlohmann's messages start with "[json.exception.type_error.302] "; drop that.
std::string CleanReason(const char* what);
[[noreturn]] void ThrowNotAnObject(const char* typeName);
// Both refuse nesting deeper than MAX_JSON_DEPTH before building anything; the binary
// form also refuses strings that are not UTF-8, which the text writer could not write.
bool ParseText(const std::string& text, OrderedJson& out, std::string* error);
bool ParseCbor(const uint8_t* data, size_t size, OrderedJson& out, std::string* error);
std::string DumpText(const OrderedJson& value, bool compact);
void LogFileError(const std::string& path, const std::string& problem);
std::optional<std::string> ReadFileText(const std::string& path);
bool WriteFileText(const std::string& path, const std::string& text);

template <class T>
struct SequenceElement {
    using type = void;
};
template <class T, class Allocator>
struct SequenceElement<std::vector<T, Allocator>> {
    using type = T;
};
template <class T, size_t N>
struct SequenceElement<std::array<T, N>> {
    using type = T;
};

template <class Target>
std::string NumberTypeName() {
    if constexpr (std::is_floating_point_v<Target>) {
        return sizeof(Target) == sizeof(float) ? "a float" : "a double";
    } else {
        return fmt::format("a {}-bit {}integer", sizeof(Target) * 8,
                           std::is_signed_v<Target> ? "" : "unsigned ");
    }
}

// nlohmann converts numbers with a plain cast, which is undefined for a value the
// target cannot hold (1e300 into an int). Says why `json` does not fit a `Target`,
// looking through arrays; nullopt when it fits or is not a number at all (the
// conversion itself then reports the wrong type).
template <class Target, class Json>
std::optional<std::string> NumberDoesNotFit(const Json& json) {
    if constexpr (std::is_same_v<Target, bool>) {
        return std::nullopt;
    } else if constexpr (std::is_enum_v<Target>) {
        return NumberDoesNotFit<std::underlying_type_t<Target>>(json);
    } else if constexpr (std::is_arithmetic_v<Target>) {
        if (!json.is_number()) return std::nullopt;
        using Limits = std::numeric_limits<Target>;
        bool fits = true;
        if (json.is_number_float()) {
            const double value = json.template get<double>();
            if constexpr (std::is_floating_point_v<Target>) {
                fits = std::isfinite(value) && std::fabs(value) <= static_cast<double>(Limits::max());
            } else {
                // The cast truncates, so anything strictly between min - 1 and max + 1 fits.
                fits = std::isfinite(value) && value > static_cast<double>(Limits::min()) - 1.0 &&
                       value < static_cast<double>(Limits::max()) + 1.0;
            }
        } else if constexpr (std::is_integral_v<Target>) {
            fits = json.is_number_unsigned() ? std::in_range<Target>(json.template get<uint64_t>())
                                             : std::in_range<Target>(json.template get<int64_t>());
        }
        if (fits) return std::nullopt;
        return json.dump() + " does not fit in " + NumberTypeName<Target>();
    } else if constexpr (!std::is_void_v<typename SequenceElement<Target>::type>) {
        if (!json.is_array()) return std::nullopt;
        for (size_t index = 0; index < json.size(); ++index) {
            std::optional<std::string> problem =
                NumberDoesNotFit<typename SequenceElement<Target>::type>(json[index]);
            if (problem) return "item " + std::to_string(index) + ": " + *problem;
        }
        return std::nullopt;
    } else {
        return std::nullopt;  // records check their own members
    }
}

// The number `value` as a `Target`, or JsonMemberError(path) when it does not fit; for
// readers that check the JSON type themselves.
template <class Target, class Json>
Target CheckedNumber(const Json& value, const std::string& path) {
    if (std::optional<std::string> problem = NumberDoesNotFit<Target>(value))
        throw JsonMemberError(path, *problem);
    return value.template get<Target>();
}

template <class Json, class Member>
void ReadMember(const Json& json, const char* name, Member& member) {
    const auto found = json.find(name);
    if (found == json.end()) return;  // missing members keep their defaults
    if (std::optional<std::string> problem = NumberDoesNotFit<Member>(*found))
        throw JsonMemberError(name, *problem);
    try {
        found->get_to(member);
    } catch (const JsonMemberError& nested) {
        // A nested record that is not an object at all has no member path of its own.
        throw JsonMemberError(
            nested.Path().empty() ? std::string(name) : std::string(name) + "." + nested.Path(),
            nested.Reason());
    } catch (const nlohmann::json::exception& failure) {
        throw JsonMemberError(name, CleanReason(failure.what()));
    }
}

}  // namespace json_detail

// Reads an already parsed value into `out`; on failure `out` is left unchanged and
// `error` says why.
template <class T>
bool FromJson(const OrderedJson& json, T& out, std::string* error = nullptr) {
    try {
        T parsed = out;
        json.get_to(parsed);
        out = std::move(parsed);
        return true;
    } catch (const JsonMemberError& failure) {
        if (error != nullptr) {
            *error = failure.Path().empty() ? failure.Reason()
                                            : "member '" + failure.Path() + "': " + failure.Reason();
        }
    } catch (const std::exception& failure) {
        if (error != nullptr) *error = json_detail::CleanReason(failure.what());
    }
    return false;
}

// Reads `text` into `out`; on failure `out` is left unchanged and `error` says why.
template <class T>
bool FromJsonText(const std::string& text, T& out, std::string* error = nullptr) {
    OrderedJson json;
    if (!json_detail::ParseText(text, json, error)) return false;
    return FromJson(json, out, error);
}

template <class T>
std::string ToJsonText(const T& value, bool compact = false) {
    return json_detail::DumpText(OrderedJson(value), compact);
}

// A missing, unreadable or malformed file logs one error line naming it and gives false.
template <class T>
bool LoadJsonFile(const std::string& path, T& out) {
    const std::optional<std::string> text = json_detail::ReadFileText(path);
    if (!text) return false;
    std::string error;
    if (FromJsonText(*text, out, &error)) return true;
    json_detail::LogFileError(path, error);
    return false;
}

// Written atomically: the old file survives a failed save.
template <class T>
bool SaveJsonFile(const std::string& path, const T& value, bool compact = false) {
    return json_detail::WriteFileText(path, ToJsonText(value, compact) + "\n");
}

}  // namespace engine

// ENGINE_JSON_RECORD(Type, member1, member2, ...) at namespace scope, in Type's
// namespace, defines to_json/from_json for any nlohmann json type. Members are
// written in the order listed (list them in declaration order).
#define ENGINE_JSON_RECORD(Type, ...)                                                     \
    template <class BasicJsonType>                                                        \
    void to_json(BasicJsonType& json, const Type& value) {                                \
        json = BasicJsonType::object();                                                   \
        ENGINE_JSON_PP_FOR_EACH(ENGINE_JSON_PP_WRITE_MEMBER, __VA_ARGS__)                 \
    }                                                                                     \
    template <class BasicJsonType>                                                        \
    void from_json(const BasicJsonType& json, Type& value) {                              \
        if (!json.is_object()) ::engine::json_detail::ThrowNotAnObject(json.type_name()); \
        ENGINE_JSON_PP_FOR_EACH(ENGINE_JSON_PP_READ_MEMBER, __VA_ARGS__)                  \
    }

#define ENGINE_JSON_PP_WRITE_MEMBER(member) json[#member] = value.member;
#define ENGINE_JSON_PP_READ_MEMBER(member) ::engine::json_detail::ReadMember(json, #member, value.member);

// Up to 20 members.
#define ENGINE_JSON_PP_COUNT(...) \
    ENGINE_JSON_PP_COUNT_N(__VA_ARGS__, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
#define ENGINE_JSON_PP_COUNT_N(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, \
                               _18, _19, _20, n, ...)                                                      \
    n
#define ENGINE_JSON_PP_CAT(a, b) ENGINE_JSON_PP_CAT_I(a, b)
#define ENGINE_JSON_PP_CAT_I(a, b) a##b
#define ENGINE_JSON_PP_FOR_EACH(action, ...) \
    ENGINE_JSON_PP_CAT(ENGINE_JSON_PP_FOR_EACH_, ENGINE_JSON_PP_COUNT(__VA_ARGS__))(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_1(action, m) action(m)
#define ENGINE_JSON_PP_FOR_EACH_2(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_1(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_3(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_2(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_4(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_3(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_5(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_4(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_6(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_5(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_7(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_6(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_8(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_7(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_9(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_8(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_10(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_9(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_11(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_10(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_12(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_11(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_13(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_12(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_14(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_13(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_15(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_14(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_16(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_15(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_17(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_16(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_18(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_17(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_19(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_18(action, __VA_ARGS__)
#define ENGINE_JSON_PP_FOR_EACH_20(action, m, ...) action(m) ENGINE_JSON_PP_FOR_EACH_19(action, __VA_ARGS__)
