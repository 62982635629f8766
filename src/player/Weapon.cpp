/*
 * Turns JSON text into a Weapon, or logs the source with the problem and returns null. LoadFile
 * only reads the file and passes its text to LoadText, which checks the members one after another
 * and stops at the first problem. Absent members keep the class defaults, so an empty object is a
 * valid weapon.
 */
#include "player/Weapon.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <set>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace freefall {

namespace {

using Json = engine::OrderedJson;

void LogRefused(const std::string& source, const std::string& problem) {
    engine::Log::Error("[Weapon] could not load weapon '{0}': {1}", source, problem);
}

// A finite, non-negative number, or the problem in words.
std::optional<std::string> ReadRate(const Json& json, const char* name, float& out) {
    // An absent member is no problem and leaves out untouched, whereas an explicit null is refused
    // as not a number.
    const auto it = json.find(name);
    if (it == json.end()) return std::nullopt;
    if (!it->is_number()) return fmt::format("\"{0}\" must be a number", name);
    const double value = it->get<double>();
    // Zero passes on purpose: FireDelay and Damage both handle a rate of 0, giving a gun that
    // never fires.
    if (!std::isfinite(value) || value < 0.0)
        return fmt::format("\"{0}\" must be a number of 0 or more", name);
    out = static_cast<float>(value);
    return std::nullopt;
}

}  // namespace

std::shared_ptr<Weapon> Weapon::LoadFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = engine::FileSystem::ReadText(path, &error);
    if (!text) {
        LogRefused(path, error.empty() ? "the file cannot be read" : error);
        return nullptr;
    }
    return LoadText(*text, path);
}

std::shared_ptr<Weapon> Weapon::LoadText(const std::string& text, const std::string& source) {
    Json json;
    std::string error;
    if (!engine::json_detail::ParseText(text, json, &error)) {
        LogRefused(source, error);
        return nullptr;
    }
    if (!json.is_object()) {
        LogRefused(source, "the asset must be a JSON object");
        return nullptr;
    }
    // Refusing unknown keys turns a misspelling such as "fireRate" into an error instead of a gun
    // silently firing at the default rate.
    static const std::set<std::string, std::less<>> KNOWN = {"firerate", "dps", "projectile"};
    for (const auto& [key, value] : json.items()) {
        if (!KNOWN.contains(key)) {
            LogRefused(source, fmt::format("unknown member \"{0}\"", key));
            return nullptr;
        }
    }
    auto weapon = std::make_shared<Weapon>();
    for (const char* name : {"firerate", "dps"}) {
        // The string_view compares the characters; comparing the bare pointers would not.
        float& field = std::string_view(name) == "firerate" ? weapon->_firerate : weapon->_dps;
        if (std::optional<std::string> problem = ReadRate(json, name, field)) {
            LogRefused(source, *problem);
            return nullptr;
        }
    }
    if (const auto it = json.find("projectile"); it != json.end()) {
        if (!it->is_string()) {
            LogRefused(source, "\"projectile\" must be a template name");
            return nullptr;
        }
        // Only the name is kept here: Projectile() stays null until _projectile is set.
        weapon->_projectileName = it->get<std::string>();
    }
    return weapon;
}

}  // namespace freefall
