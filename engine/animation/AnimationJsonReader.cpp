/*
 * Supplies the checked building blocks the animation loaders read JSON with. Each reader tests
 * type and range before it converts, and calls Fail with the caller's `where` when a test does not
 * hold, which throws Problem and unwinds the whole load. Member and Element extend `where` one
 * step at a time as the callers descend.
 */
#include "engine/animation/AnimationJsonReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine::animation_json {

// An empty `where` stands for the document itself, so the message then goes out without a "place:
// " prefix.
void Fail(const std::string& where, std::string_view what) {
    throw Problem(where.empty() ? std::string(what) : fmt::format("{0}: {1}", where, what));
}

// At the top level there is no leading dot: "" with "wrap" gives "wrap", while "bones[2]" with
// "path" gives "bones[2].path".
std::string Member(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : fmt::format("{0}.{1}", where, name);
}

std::string Element(const std::string& where, size_t index) {
    return fmt::format("{0}[{1}]", where, index);
}

// Refuses unknown members only. Whether a required one is missing is for the caller to test with
// Has.
void RequireObject(const OrderedJson& json, const std::string& where,
                   std::initializer_list<std::string_view> allowed) {
    if (!json.is_object()) Fail(where, "must be an object");
    for (const auto& item : json.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            Fail(Member(where, item.key().c_str()), "is not a known member");
    }
}

// Hands back the same object it was given, not a copy, so the result lives only as long as the
// caller's JSON.
const OrderedJson& RequireArray(const OrderedJson& json, const std::string& where) {
    if (!json.is_array()) Fail(where, "must be an array");
    return json;
}

// Tests presence, not content: a member set to null still counts, and its reader then refuses the
// type.
bool Has(const OrderedJson& object, const char* name) {
    return object.contains(name);
}

float ReadFloat(const OrderedJson& json, const std::string& where) {
    if (!json.is_number()) Fail(where, "must be a number");
    const double value = json.get<double>();
    // Checked as a double before narrowing, since a value such as 1e300 does not fit in a float.
    // The limit of 1e30 holds for both signs.
    if (!std::isfinite(value) || std::abs(value) > 1e30) Fail(where, "is out of range");
    return static_cast<float>(value);
}

float ReadNonNegative(const OrderedJson& json, const std::string& where) {
    const float value = ReadFloat(json, where);
    if (value < 0.0f) Fail(where, "must not be negative");
    return value;
}

std::string ReadString(const OrderedJson& json, const std::string& where) {
    if (!json.is_string()) Fail(where, "must be a string");
    return json.get<std::string>();
}

std::string ReadName(const OrderedJson& json, const std::string& where) {
    std::string name = ReadString(json, where);
    if (name.empty()) Fail(where, "must not be empty");
    return name;
}

bool ReadBool(const OrderedJson& json, const std::string& where) {
    if (!json.is_boolean()) Fail(where, "must be true or false");
    return json.get<bool>();
}

Vector3 ReadVector3(const OrderedJson& json, const std::string& where) {
    if (!json.is_array() || json.size() != 3) Fail(where, "must be an array of 3 numbers");
    return {ReadFloat(json[0], Element(where, 0)), ReadFloat(json[1], Element(where, 1)),
            ReadFloat(json[2], Element(where, 2))};
}

Quaternion ReadQuaternion(const OrderedJson& json, const std::string& where) {
    if (!json.is_array() || json.size() != 4) Fail(where, "must be an array of 4 numbers [x, y, z, w]");
    // The constructor takes w first while the file stores it last, hence index 3 before 0, 1 and
    // 2.
    const Quaternion rotation(ReadFloat(json[3], Element(where, 3)), ReadFloat(json[0], Element(where, 0)),
                              ReadFloat(json[1], Element(where, 1)), ReadFloat(json[2], Element(where, 2)));
    // A length this close to zero gives no usable direction to normalise. Other lengths are
    // accepted and scaled, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    if (glm::length(rotation) < 1e-6f) Fail(where, "is not a rotation (all zero)");
    return glm::normalize(rotation);
}

std::string FileStem(const std::string& path, std::string_view suffix) {
    const std::string name = std::filesystem::path(path).filename().string();
    // The longer suffix must come first: trying ".json" first would turn "walk.clip.json" into
    // "walk.clip". The size test keeps a name from being stripped to nothing.
    for (const std::string_view end : {suffix, std::string_view(".json")}) {
        if (name.size() > end.size() && name.ends_with(end)) return name.substr(0, name.size() - end.size());
    }
    return name;
}

OrderedJson Parse(const std::string& text) {
    OrderedJson json;
    std::string error;
    if (!json_detail::ParseText(text, json, &error)) Fail("", error);
    return json;
}

}  // namespace engine::animation_json
