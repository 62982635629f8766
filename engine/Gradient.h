#pragma once
// A colour ramp over 0..1: colour keys (rgb) and alpha keys are kept apart and evaluated
// independently. Blend interpolates linearly between keys; Fixed jumps, taking the value
// of the first key at or after the time. The default is opaque white throughout.
#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Math.h"

namespace engine {

struct GradientColorKey {
    Color color = Colors::White;  // alpha is ignored: alpha keys carry it
    float time = 0.0f;            // 0..1
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
    bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Times are clamped to 0..1 and the keys sorted (stable, so equal times keep their order).
    // An empty colour list reads as white, an empty alpha list as opaque.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    GradientMode Mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    // `time` is clamped to 0..1.
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> _colorKeys;  // sorted by time
    std::vector<GradientAlphaKey> _alphaKeys;  // sorted by time
    GradientMode _mode = GradientMode::Blend;
};

// JSON: {"mode":"Blend"|"Fixed", "colorKeys":[{"color":[r,g,b],"time":t}],
//        "alphaKeys":[{"alpha":a,"time":t}]}. A missing member keeps its default (Blend,
// white, opaque). Bad input throws inside from_json, as every reader does for
// engine/Json.h, which turns it into an error naming the file and the member.
namespace gradient_json {

template <class Json>
float ReadNumber(const Json& key, const char* name, const std::string& path) {
    const auto it = key.find(name);
    if (it == key.end() || !it->is_number()) throw JsonMemberError(path + "." + name, "must be a number");
    return json_detail::CheckedNumber<float>(*it, path + "." + name);
}

template <class Json>
Color ReadColor(const Json& key, const std::string& path) {
    const auto it = key.find("color");
    const bool valid = it != key.end() && it->is_array() && (it->size() == 3 || it->size() == 4) &&
                       std::all_of(it->begin(), it->end(), [](const Json& c) { return c.is_number(); });
    if (!valid) throw JsonMemberError(path + ".color", "must be an array of 3 or 4 numbers");
    return Color{json_detail::CheckedNumber<float>((*it)[0], path + ".color"),
                 json_detail::CheckedNumber<float>((*it)[1], path + ".color"),
                 json_detail::CheckedNumber<float>((*it)[2], path + ".color"), 1.0f};
}

template <class Json, class ReadKey>
auto ReadKeys(const Json& json, const char* name, ReadKey readKey) {
    std::vector<decltype(readKey(json, std::string()))> keys;
    const auto list = json.find(name);
    if (!list->is_array()) throw JsonMemberError(name, "must be an array");
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = std::string(name) + "." + std::to_string(i);
        if (!(*list)[i].is_object()) throw JsonMemberError(path, "must be an object");
        keys.push_back(readKey((*list)[i], path));
    }
    return keys;
}

}  // namespace gradient_json

template <class Json, nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<Json>::value, int> = 0>
void to_json(Json& json, const Gradient& gradient) {
    Json colorKeys = Json::array();
    for (const GradientColorKey& key : gradient.ColorKeys()) {
        Json k = Json::object();
        k["color"] = Json::array({key.color.r, key.color.g, key.color.b});
        k["time"] = key.time;
        colorKeys.push_back(std::move(k));
    }
    Json alphaKeys = Json::array();
    for (const GradientAlphaKey& key : gradient.AlphaKeys()) {
        Json k = Json::object();
        k["alpha"] = key.alpha;
        k["time"] = key.time;
        alphaKeys.push_back(std::move(k));
    }
    json = Json::object();
    json["mode"] = gradient.Mode() == GradientMode::Fixed ? "Fixed" : "Blend";
    json["colorKeys"] = std::move(colorKeys);
    json["alphaKeys"] = std::move(alphaKeys);
}

template <class Json, nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<Json>::value, int> = 0>
void from_json(const Json& json, Gradient& gradient) {
    if (!json.is_object()) json_detail::ThrowNotAnObject(json.type_name());
    const Gradient defaults;
    GradientMode mode = GradientMode::Blend;
    if (const auto it = json.find("mode"); it != json.end()) {
        const bool isString = it->is_string();
        if (isString && it->template get_ref<const typename Json::string_t&>() == "Fixed") {
            mode = GradientMode::Fixed;
        } else if (!isString || it->template get_ref<const typename Json::string_t&>() != "Blend") {
            throw JsonMemberError("mode", "must be \"Blend\" or \"Fixed\"");
        }
    }
    std::vector<GradientColorKey> colorKeys = defaults.ColorKeys();
    if (json.contains("colorKeys")) {
        colorKeys = gradient_json::ReadKeys(json, "colorKeys", [](const Json& key, const std::string& path) {
            return GradientColorKey{gradient_json::ReadColor(key, path),
                                    gradient_json::ReadNumber(key, "time", path)};
        });
    }
    std::vector<GradientAlphaKey> alphaKeys = defaults.AlphaKeys();
    if (json.contains("alphaKeys")) {
        alphaKeys = gradient_json::ReadKeys(json, "alphaKeys", [](const Json& key, const std::string& path) {
            return GradientAlphaKey{gradient_json::ReadNumber(key, "alpha", path),
                                    gradient_json::ReadNumber(key, "time", path)};
        });
    }
    gradient = Gradient(std::move(colorKeys), std::move(alphaKeys), mode);
}

}  // namespace engine
