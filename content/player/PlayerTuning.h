#pragma once
// The skydiver's tuning, read from content/data/Player.json: sizes, speeds, the steering
// box, the reticle's box, the stances, the drift, the gun's projectile and effects, the
// parachute, and every colour as a palette name. Each member is optional; a missing file
// or a bad member is logged (naming the file and the member) and the defaults stay.
#include <array>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Json.h"

namespace freefall {

struct PlayerTuning {
    static constexpr const char* PATH = "data/Player.json";

    using Vec2 = std::array<float, 2>;
    using Vec3 = std::array<float, 3>;

    struct Look {
        float height = 1.8f;  // metres
        std::string suit = "suitPlayer";
        std::string stripe = "suitPlayerTrim";
        std::string skin = "skin";
        std::string helmet = "helmet";
        std::string goggles = "goggles";
        std::string boots = "suitPlayerTrim";
        std::string pack = "suitPlayerTrim";
        std::string pistol = "pistol";
        float pistolScale = 1.5f;  // the gun is drawn larger than life, to read on a phone
    };

    // A stance the body turns to, in the steering frame (world axes while untilted).
    struct Pose {
        Vec3 position{0.0f, 0.0f, 0.0f};
        Vec3 euler{0.0f, 0.0f, 0.0f};  // degrees
    };

    struct Stances {
        Pose freefall{{0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}};  // face-down, head forward
        Pose shoot{{0.0f, 0.0f, 0.0f}, {-90.0f, 180.0f, 0.0f}};  // face-up, head forward
        engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    };

    // The small wander of the body while aiming, in the body's own axes.
    struct Drift {
        Vec3 factor{0.25f, 0.15f, 0.25f};
        Vec2 durationBounds{0.8f, 1.6f};
        engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    };

    struct Steering {
        Vec2 clampX{-2.2f, 2.2f};  // world x range of the body
        Vec2 clampZ{-1.6f, 2.4f};  // world z range of the body
        float sensitivity = 1.0f;  // on the finger's movement over the world plane
        float maxAngle = 30.0f;    // degrees of tilt at full speed
        float dynamicPercent = 0.1f;
        engine::AnimationCurve gravityCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        engine::AnimationCurve backingCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    };

    struct Reticle {
        float height = 9.0f;          // height of the aiming plane above the body
        float widthFraction = 0.8f;   // of the visible width the reticle may cover
        float heightFraction = 0.6f;  // of the visible height
        float sensitivity = 1.0f;     // 1: the reticle keeps under the finger
        float size = 1.1f;            // world units across the ring
        std::string color = "reticle";
        std::string lockedColor = "reticleLocked";
    };

    struct Ik {
        float aimWeight = 1.0f;
        float aimInTime = 0.15f;
        float aimOutTime = 0.25f;
        float lookTransitionTime = 0.35f;
        float headWeight = 1.0f;
        float eyesWeight = 1.0f;
        float lookBodyWeight = 0.2f;
    };

    struct Bullet {
        float speed = 45.0f;       // units per second
        float lifetime = 1.2f;     // seconds before an unspent bullet goes back
        float radius = 0.07f;      // of its contact capsule
        float tracerTime = 0.07f;  // seconds a tracer point lives
        float tracerWidth = 0.12f;
        std::string color = "tracer";
    };

    struct Effects {
        std::string sparkColor = "hitSpark";
        int sparkCount = 12;
        float sparkSpeed = 5.0f;
        float sparkLifetime = 0.25f;
        float sparkSize = 0.18f;
        std::string deathColor = "bloodPuff";
        std::string muzzleColor = "tracer";
    };

    struct Parachute {
        float height = 4.2f;    // canopy above the harness
        float radius = 2.4f;    // canopy half-width
        float openTime = 0.8f;  // seconds of the opening
        std::string canopy = "parachute";
        std::string stripe = "parachuteStripe";
        std::string lines = "cloudShade";
    };

    Look look;
    Stances stances;
    Drift drift;
    Steering steering;
    Reticle reticle;
    Ik ik;
    Bullet bullet;
    Effects effects;
    Parachute parachute;

    // The shipped file (Application::ContentPath(PATH)).
    static PlayerTuning Load();
    // The defaults where the file is missing or any member is bad (logged once).
    static PlayerTuning LoadFile(const std::string& path);
};

ENGINE_JSON_RECORD(PlayerTuning::Look, height, suit, stripe, skin, helmet, goggles, boots, pack, pistol,
                   pistolScale)
ENGINE_JSON_RECORD(PlayerTuning::Pose, position, euler)
ENGINE_JSON_RECORD(PlayerTuning::Stances, freefall, shoot, curve)
ENGINE_JSON_RECORD(PlayerTuning::Drift, factor, durationBounds, curve)
ENGINE_JSON_RECORD(PlayerTuning::Steering, clampX, clampZ, sensitivity, maxAngle, dynamicPercent,
                   gravityCurve, backingCurve)
ENGINE_JSON_RECORD(PlayerTuning::Reticle, height, widthFraction, heightFraction, sensitivity, size, color,
                   lockedColor)
ENGINE_JSON_RECORD(PlayerTuning::Ik, aimWeight, aimInTime, aimOutTime, lookTransitionTime, headWeight,
                   eyesWeight, lookBodyWeight)
ENGINE_JSON_RECORD(PlayerTuning::Bullet, speed, lifetime, radius, tracerTime, tracerWidth, color)
ENGINE_JSON_RECORD(PlayerTuning::Effects, sparkColor, sparkCount, sparkSpeed, sparkLifetime, sparkSize,
                   deathColor, muzzleColor)
ENGINE_JSON_RECORD(PlayerTuning::Parachute, height, radius, openTime, canopy, stripe, lines)
ENGINE_JSON_RECORD(PlayerTuning, look, stances, drift, steering, reticle, ik, bullet, effects, parachute)

}  // namespace freefall
