#pragma once
// Tuning of the game camera rig, read from content/data/CameraRig.json: the lens, the
// three views the level run moves between (and where the outro ends), the shaker, and the camera sweeps of
// the intro and outro cinematics. Points are world positions around the player's spot at the origin (the
// diver falls there, head towards +z). Every member is optional; a missing or broken file is logged and the
// defaults below stay.
#include <array>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace freefall {

struct CameraRigTuning {
    using Point = std::array<float, 3>;

    struct View {
        std::string name;
        Point anchor{0.0f, 0.0f, 0.0f};  // where the rig stands
        Point look{0.0f, 0.0f, 1.0f};    // what the camera looks at
    };
    struct Shaker {
        float size = 0.25f;
        float frequency = 20.0f;
        float duration = 0.5f;
        bool loop = false;
        bool useHaptics = true;
    };
    // A camera move of a cinematic: from a view (empty: the view current at the start)
    // plus an offset, to a view plus an offset, looking at each view's target.
    struct Sweep {
        std::string fromView;
        Point fromOffset{0.0f, 0.0f, 0.0f};
        std::string toView;
        Point toOffset{0.0f, 0.0f, 0.0f};
        float duration = 2.0f;      // of the move
        float fullDuration = 2.0f;  // of the whole sequence
    };

    float fieldOfView = 62.0f;  // vertical degrees, for a portrait screen
    float nearClip = 0.5f;
    float farClip = 3000.0f;
    std::string startView = "Fall";
    std::vector<View> views{
        {"Shoot", {0.0f, -4.0f, -5.0f}, {0.0f, 10.0f, 6.0f}},
        {"Fall", {0.0f, 7.0f, -3.5f}, {0.0f, -3.0f, 1.5f}},
        {"Dead", {0.0f, 12.0f, -14.0f}, {0.0f, -1.0f, 0.0f}},
        // Where the outro ends, behind the open canopy.
        {"Parachute", {3.0f, 2.0f, -13.0f}, {0.0f, 2.5f, 0.0f}},
    };
    Shaker shaker;
    Sweep intro{"Fall", {6.0f, 16.0f, -24.0f}, "Fall", {0.0f, 0.0f, 0.0f}, 2.2f, 2.4f};
    Sweep outro{"", {0.0f, 0.0f, 0.0f}, "Parachute", {0.0f, 0.0f, 0.0f}, 3.5f, 4.0f};

    static std::string ShippedPath();
    // The file's tuning, or the defaults (logged) when it cannot be read as a whole.
    static CameraRigTuning Load(const std::string& path);
};

ENGINE_JSON_RECORD(CameraRigTuning::View, name, anchor, look)
ENGINE_JSON_RECORD(CameraRigTuning::Shaker, size, frequency, duration, loop, useHaptics)
ENGINE_JSON_RECORD(CameraRigTuning::Sweep, fromView, fromOffset, toView, toOffset, duration, fullDuration)
ENGINE_JSON_RECORD(CameraRigTuning, fieldOfView, nearClip, farClip, startView, views, shaker, intro, outro)

}  // namespace freefall
