/*
 * Builds a sky look from JSON text and writes a look into the current render settings. LoadFile
 * passes a file's text to LoadText, which parses it and has ReadInto fill a new object through the
 * small typed readers. A reader throws SkyError on a bad value and LoadText catches it, so a
 * caller gets a fully read object or null. Apply copies the values out, so a colour changed
 * afterwards needs another Apply to show.
 */
#include "world/SkyAndLight.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace freefall {

namespace {

using Json = engine::OrderedJson;

// Raised inside this file only; LoadText turns it into the one error line.
class SkyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The type is tested first, so get<double>() is reached for numbers alone. Problems have to leave
// here as SkyError, since LoadText catches nothing else.
float ReadNumber(const Json& value, std::string_view name) {
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw SkyError(fmt::format("member '{0}' must be a finite number", name));
    return static_cast<float>(value.get<double>());
}

// [r, g, b] or [r, g, b, a]; a missing alpha is opaque.
engine::Color ReadColor(const Json& value, std::string_view name) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        throw SkyError(fmt::format("member '{0}' must be a colour of 3 or 4 numbers", name));
    engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    // [0.2, 0.4, 0.6] fills indices 0 to 2 and leaves index 3 at the 1 set above; a fourth number
    // replaces it.
    for (size_t i = 0; i < value.size(); ++i) color[static_cast<int>(i)] = ReadNumber(value[i], name);
    return color;
}

engine::Vector3 ReadVector3(const Json& value, std::string_view name) {
    if (!value.is_array() || value.size() != 3)
        throw SkyError(fmt::format("member '{0}' must be a list of 3 numbers", name));
    return {ReadNumber(value[0], name), ReadNumber(value[1], name), ReadNumber(value[2], name)};
}

// Writes into `sky` member by member, so a throw leaves the earlier ones changed; LoadText then
// drops the whole object. Members that are absent keep their defaults, which makes an empty object
// {} valid. "_skybox" has no branch and is refused as unknown.
void ReadInto(const Json& json, SkyAndLight& sky) {
    if (!json.is_object()) throw SkyError("the settings must be a JSON object");
    for (auto member = json.begin(); member != json.end(); ++member) {
        const std::string& key = member.key();
        const Json& value = member.value();
        if (key == "_skyColor") {
            sky._skyColor = ReadColor(value, key);
        } else if (key == "_equatorColor") {
            sky._equatorColor = ReadColor(value, key);
        } else if (key == "_groundColor") {
            sky._groundColor = ReadColor(value, key);
        } else if (key == "_lightColor") {
            sky._lightColor = ReadColor(value, key);
        } else if (key == "_lightIntensity") {
            sky._lightIntensity = ReadNumber(value, key);
        } else if (key == "_lightRotation") {
            sky._lightRotation = ReadVector3(value, key);
        } else if (key == "_fakeFogColor") {
            sky._fakeFogColor = ReadColor(value, key);
        } else if (key == "_backgroundColor") {
            sky._backgroundColor = ReadColor(value, key);
        } else {
            // A misspelt member would otherwise keep its default without a word.
            throw SkyError(fmt::format("unknown member '{0}'", key));
        }
    }
}

}  // namespace

void SkyAndLight::Apply(engine::SpriteRenderer* fakeFog, engine::SpriteRenderer* background) const {
    engine::RenderSettingsData& settings = engine::RenderSettings::Current();
    settings.ambientSkyColor = _skyColor;
    settings.ambientEquatorColor = _equatorColor;
    settings.ambientGroundColor = _groundColor;
    // Assigned even when null, so a look without a material replaces the one set before it.
    settings.skybox = _skybox;
    settings.sunColor = _lightColor;
    settings.sunIntensity = _lightIntensity;
    settings.sunDirection = SunDirection();
    if (fakeFog != nullptr) fakeFog->SetColor(_fakeFogColor);
    if (background != nullptr) background->SetColor(_backgroundColor);
}

engine::Vector3 SkyAndLight::SunDirection() const {
    // The default rotation of zero gives Forward itself, and turning keeps the length, so the
    // result stays a unit vector.
    return engine::Rotate(engine::Euler(_lightRotation), engine::Vec3::Forward);
}

// `source` serves the log lines alone. Text that does not parse and a member that does not fit
// each log one error and give null.
std::shared_ptr<SkyAndLight> SkyAndLight::LoadText(const std::string& text, const std::string& source) {
    Json json;
    std::string error;
    if (!engine::json_detail::ParseText(text, json, &error)) {
        engine::Log::Error("[SkyAndLight] {0}: {1}", source, error);
        return nullptr;
    }
    auto sky = std::make_shared<SkyAndLight>();
    try {
        ReadInto(json, *sky);
    } catch (const SkyError& failure) {
        engine::Log::Error("[SkyAndLight] {0}: {1}", source, failure.what());
        return nullptr;
    }
    return sky;
}

std::shared_ptr<SkyAndLight> SkyAndLight::LoadFile(const std::string& path) {
    const std::optional<std::string> text = engine::json_detail::ReadFileText(path);
    // Only a missing result stops here; an empty text counts as read and goes on to the parser.
    if (!text) return nullptr;
    return LoadText(*text, path);
}

}  // namespace freefall
