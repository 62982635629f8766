/*
 * Keeps one process-wide table of named colours behind a mutex, filled on the first lookup or by
 * an explicit reload. Both public methods take the lock before they reach the table, and the
 * loader relies on that. A bad entry is skipped on its own, while an unreadable file leaves the
 * table empty, so every lookup then gives the stand-out colour.
 */
#include "content/scenes/Palette.h"

#include <charconv>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace freefall {
namespace {

constexpr engine::Color MISSING{1.0f, 0.0f, 1.0f, 1.0f};

struct PaletteData {
    std::map<std::string, engine::Color, std::less<>> colours;
    std::set<std::string, std::less<>> reported;
    bool loaded = false;
};

PaletteData& Data() {
    static PaletteData data;
    return data;
}

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// Each pair of digits becomes one channel from 0 to 1, and alpha stays 1 when only three pairs are
// given: "#ff8000" gives 1, 128/255 (about 0.5), 0 and 1. `out` is written only on success.
bool ParseHex(std::string_view text, engine::Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* begin = text.data() + 1 + i * 2;
        const auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // The end check refuses a half-valid pair such as "1g", where parsing stops after one
        // digit without an error.
        if (error != std::errc{} || end != begin + 2) return false;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = engine::Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The caller must hold the lock; it is not taken here because std::mutex cannot be locked twice by
// one thread.
void LoadLocked(PaletteData& data) {
    data.colours.clear();
    data.reported.clear();
    // Set before the read, so a missing file is tried and logged once and not at every lookup;
    // only a reload tries again.
    data.loaded = true;
    const std::string path = engine::Application::ContentPath("data/Palette.json");
    std::string readError;
    const auto text = engine::FileSystem::ReadText(path, &readError);
    if (!text) {
        engine::Log::Error("Palette: cannot read {0}: {1}", path, readError);
        return;
    }
    engine::OrderedJson json;
    if (!engine::FromJsonText(*text, json, &readError) || !json.is_object()) {
        engine::Log::Error("Palette: {0} is not a JSON object: {1}", path, readError);
        return;
    }
    for (const auto& [name, value] : json.items()) {
        engine::Color colour{};
        if (!value.is_string() || !ParseHex(value.get<std::string>(), colour)) {
            engine::Log::Warning("Palette: {0}: colour \"{1}\" is not #rrggbb or #rrggbbaa", path, name);
            continue;
        }
        data.colours.emplace(name, colour);
    }
}

}  // namespace

engine::Color Palette::Get(std::string_view name) {
    std::lock_guard guard(Lock());
    PaletteData& data = Data();
    if (!data.loaded) LoadLocked(data);
    const auto found = data.colours.find(name);
    if (found != data.colours.end()) return found->second;
    // `second` is true only when the name is new to the set, which limits the warning to one per
    // name until a reload clears it.
    if (data.reported.emplace(name).second) engine::Log::Warning("Palette: no colour named \"{0}\"", name);
    return MISSING;
}

void Palette::Reload() {
    std::lock_guard guard(Lock());
    LoadLocked(Data());
}

}  // namespace freefall
