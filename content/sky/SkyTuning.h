#pragma once
// Tuning of the sky, read from content/data/Sky.json: the gradient of the sky material
// (deep blue overhead to pale haze at the horizon), the colour of the fog, and the soft
// glow drifting where the sun stands. Colours are palette names. Every member is
// optional; a missing or broken file is logged and the defaults below stay. The sun's
// light and the ambient colours are the SkyAndLight asset's (content/data/SkyAndLight.json).
#include <array>
#include <string>

#include "engine/Json.h"

namespace freefall {

struct SkyTuning {
    struct SunGlow {
        std::string colour = "sun";
        float size = 420.0f;
        float distance = 1500.0f;  // from the player's spot, towards the sun
        std::array<float, 3> drift{40.0f, 12.0f, 0.0f};
        float driftSeconds = 30.0f;  // one way
    };

    std::string zenith = "skyTop";
    std::string horizon = "skyHorizon";
    std::string below = "haze";
    // Above 1 the deep blue stays near the top; below 1 it comes down towards the horizon.
    float exponent = 0.6f;
    std::string fog = "fog";
    SunGlow sunGlow;

    static std::string ShippedPath();
    // The file's tuning, or the defaults (logged) when it cannot be read as a whole.
    static SkyTuning Load(const std::string& path);
};

ENGINE_JSON_RECORD(SkyTuning::SunGlow, colour, size, distance, drift, driftSeconds)
ENGINE_JSON_RECORD(SkyTuning, zenith, horizon, below, exponent, fog, sunGlow)

}  // namespace freefall
