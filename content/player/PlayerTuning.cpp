/*
 * Loads the player's tuning from JSON over a record of built-in defaults, then replaces unusable
 * numbers one by one. Each replacement is logged with the file and member, and the other loaded
 * values are kept. The check runs only after a successful load.
 */
#include "content/player/PlayerTuning.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Log.h"

namespace freefall {

namespace {

// Sizes, speeds and times that only make sense above zero: a bad one is named and its
// default kept, so one slip in the file never gives an invisible or frozen player.
void KeepPositive(const std::string& path, const char* member, float& value, float fallback) {
    // The finite test also rejects infinity, which would pass the comparison with zero. A height
    // of -2, for example, is logged and becomes 1.8.
    if (std::isfinite(value) && value > 0.0f) return;
    engine::Log::Error("Json: '{0}': member '{1}' must be above zero; using {2}", path, member, fallback);
    value = fallback;
}

void Check(const std::string& path, PlayerTuning& tuning) {
    // A fresh record supplies the fallbacks, so they follow the member initialisers in the header
    // and are not repeated here.
    const PlayerTuning defaults;
    KeepPositive(path, "look.height", tuning.look.height, defaults.look.height);
    KeepPositive(path, "reticle.height", tuning.reticle.height, defaults.reticle.height);
    KeepPositive(path, "reticle.widthFraction", tuning.reticle.widthFraction, defaults.reticle.widthFraction);
    KeepPositive(path, "reticle.heightFraction", tuning.reticle.heightFraction,
                 defaults.reticle.heightFraction);
    KeepPositive(path, "reticle.sensitivity", tuning.reticle.sensitivity, defaults.reticle.sensitivity);
    KeepPositive(path, "reticle.size", tuning.reticle.size, defaults.reticle.size);
    KeepPositive(path, "bullet.speed", tuning.bullet.speed, defaults.bullet.speed);
    KeepPositive(path, "bullet.lifetime", tuning.bullet.lifetime, defaults.bullet.lifetime);
    KeepPositive(path, "bullet.radius", tuning.bullet.radius, defaults.bullet.radius);
    KeepPositive(path, "bullet.tracerTime", tuning.bullet.tracerTime, defaults.bullet.tracerTime);
    KeepPositive(path, "bullet.tracerWidth", tuning.bullet.tracerWidth, defaults.bullet.tracerWidth);
    KeepPositive(path, "parachute.height", tuning.parachute.height, defaults.parachute.height);
    KeepPositive(path, "parachute.radius", tuning.parachute.radius, defaults.parachute.radius);
    KeepPositive(path, "parachute.openTime", tuning.parachute.openTime, defaults.parachute.openTime);
    // Zero is allowed here, unlike the sizes and times above: it simply asks for no sparks.
    if (tuning.effects.sparkCount < 0) {
        engine::Log::Error("Json: '{0}': member 'effects.sparkCount' must not be negative; using {1}", path,
                           defaults.effects.sparkCount);
        tuning.effects.sparkCount = defaults.effects.sparkCount;
    }
}

}  // namespace

PlayerTuning PlayerTuning::Load() {
    return LoadFile(engine::Application::ContentPath(PATH));
}

PlayerTuning PlayerTuning::LoadFile(const std::string& path) {
    PlayerTuning tuning;
    // `path` is passed on only to name the file in messages.
    if (engine::LoadJsonFile(path, tuning)) Check(path, tuning);
    return tuning;
}

}  // namespace freefall
