#pragma once
// A float curve over time: keys with values and tangents, cubic Hermite between keys,
// held at the first and last value outside them. An infinite tangent makes a step: the
// value holds until the next key. Evaluating never allocates.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope (value per unit time) arriving at this key
    float outTangent = 0.0f;  // slope leaving this key
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; a key at the time of an earlier one is left out (and logged).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Adds a key with flat (zero) tangents. Returns its index, or -1 when a key already
    // sits at that time or the time is not finite (the curve is left as it was).
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at `index` and keeps the keys sorted; returns the key's new index,
    // or -1 (curve unchanged) when the index is out of range or the time is taken.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);
    void ClearKeys() { _keys.clear(); }

    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }
    float FirstTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float LastTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }
    float Duration() const { return LastTime() - FirstTime(); }

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;  // sorted by time, no two at the same time
};

// JSON: {"keys":[{"time":..,"value":..,"inTangent":..,"outTangent":..}]}. JSON has no
// infinity, so step tangents are written as the strings "Infinity" / "-Infinity".
// Missing tangents read as 0. Bad input throws inside from_json, as every reader does for
// engine/Json.h, which turns it into an error naming the file and the member.
namespace curve_json {

template <class Json>
Json WriteTangent(float tangent) {
    if (std::isinf(tangent)) return Json(tangent > 0.0f ? "Infinity" : "-Infinity");
    return Json(tangent);
}

template <class Json>
float ReadTangent(const Json& key, const char* name, size_t index) {
    const auto it = key.find(name);
    if (it == key.end()) return 0.0f;
    if (it->is_string()) {
        const auto& text = it->template get_ref<const typename Json::string_t&>();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    if (!it->is_number()) {
        throw JsonMemberError("keys." + std::to_string(index) + "." + name,
                              "must be a number, \"Infinity\" or \"-Infinity\"");
    }
    return json_detail::CheckedNumber<float>(*it, "keys." + std::to_string(index) + "." + name);
}

template <class Json>
float ReadRequired(const Json& key, const char* name, size_t index) {
    const auto it = key.find(name);
    if (it == key.end() || !it->is_number()) {
        throw JsonMemberError("keys." + std::to_string(index) + "." + name, "must be a number");
    }
    return json_detail::CheckedNumber<float>(*it, "keys." + std::to_string(index) + "." + name);
}

}  // namespace curve_json

template <class Json, nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<Json>::value, int> = 0>
void to_json(Json& json, const Keyframe& key) {
    json = Json::object();
    json["time"] = key.time;
    json["value"] = key.value;
    json["inTangent"] = curve_json::WriteTangent<Json>(key.inTangent);
    json["outTangent"] = curve_json::WriteTangent<Json>(key.outTangent);
}

template <class Json, nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<Json>::value, int> = 0>
void to_json(Json& json, const AnimationCurve& curve) {
    Json keys = Json::array();
    for (const Keyframe& key : curve.Keys()) {
        Json k;
        to_json(k, key);
        keys.push_back(std::move(k));
    }
    json = Json::object();
    json["keys"] = std::move(keys);
}

template <class Json, nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<Json>::value, int> = 0>
void from_json(const Json& json, AnimationCurve& curve) {
    if (!json.is_object()) json_detail::ThrowNotAnObject(json.type_name());
    const auto keysJson = json.find("keys");
    if (keysJson == json.end() || !keysJson->is_array()) throw JsonMemberError("keys", "must be an array");
    std::vector<Keyframe> keys;
    keys.reserve(keysJson->size());
    for (size_t i = 0; i < keysJson->size(); ++i) {
        const Json& item = (*keysJson)[i];
        if (!item.is_object()) throw JsonMemberError("keys." + std::to_string(i), "must be an object");
        Keyframe key;
        key.time = curve_json::ReadRequired(item, "time", i);
        key.value = curve_json::ReadRequired(item, "value", i);
        key.inTangent = curve_json::ReadTangent(item, "inTangent", i);
        key.outTangent = curve_json::ReadTangent(item, "outTangent", i);
        if (!keys.empty() &&
            std::any_of(keys.begin(), keys.end(), [&key](const Keyframe& k) { return k.time == key.time; })) {
            throw JsonMemberError("keys." + std::to_string(i) + ".time",
                                  "repeats the time of an earlier key");
        }
        keys.push_back(key);
    }
    curve.SetKeys(std::move(keys));
}

}  // namespace engine
