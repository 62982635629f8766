#pragma once
// The planes' tuning, read from content/data/Planes.json: the transport plane of the
// waves, the two obstacle planes of the fall phases (their size, colours as palette
// names, course curves and altitudes), their warning sign, the decorative passing
// plane and how often it crosses. Missing members keep these defaults.
#include <array>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Json.h"

namespace freefall {

// Obstacle planes are sized against the player's steering box: a grown plane must leave
// room to dodge it.
struct PlaneLookTuning {
    float size = 1.0f;  // mesh scale
    std::string body = "planeObstacleA";
    std::string trim = "planeTrim";
    std::string accent = "helmet";
    float propellerSpeed = 4.3f;  // turns per second
};

struct ObstaclePlaneTuning {
    PlaneLookTuning look;
    float scaleInTime = 2.0f;
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve compensateCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve disappearCurve = engine::AnimationCurve::Linear(0.0f, 0.4f, 1.0f, 1.6f);
    float startAltitude = -9.0f;
    float endAltitude = 9.0f;
    // The collider around the grown plane, as a share of its full size: a graze forgives.
    float hitShare = 0.8f;
};

struct WarningTuning {
    float size = 1.6f;    // metres across
    float height = 2.2f;  // above the plane
    float fadeDuration = 0.2f;
    float stayDuration = 0.35f;
    float hideDuration = 0.15f;
    std::string color = "warning";
    std::string mark = "uiText";
};

struct PassingPlaneTuning {
    PlaneLookTuning look{.size = 1.6f, .body = "planePassing", .trim = "planeTrim", .accent = "warning"};
    // Added to the crossing's start and end; the crossing runs from +half to -half.
    std::array<float, 3> offset{0.0f, -40.0f, 10.0f};
    std::array<float, 3> half{70.0f, 6.0f, 25.0f};
    std::array<float, 2> interval{9.0f, 16.0f};  // seconds between crossings
};

struct PlanesTuning {
    PlaneLookTuning transport{.size = 1.0f,
                              .body = "planeTransport",
                              .trim = "planeTrim",
                              .accent = "warning",
                              .propellerSpeed = 3.7f};
    ObstaclePlaneTuning jet{
        .look = {.size = 0.45f, .body = "planeObstacleA", .trim = "planeTrim", .accent = "helmet"}};
    ObstaclePlaneTuning propeller{
        .look = {.size = 0.35f, .body = "planeObstacleB", .trim = "planeTrim", .accent = "warning"},
        .scaleInTime = 2.4f};
    WarningTuning warning;
    PassingPlaneTuning passing;

    static constexpr const char* PATH = "data/Planes.json";
    // The file's values over the defaults; a missing or broken file is logged once
    // (naming the file and the member) and every default stays.
    static PlanesTuning Load(const std::string& path);
    static PlanesTuning Load();
};

ENGINE_JSON_RECORD(PlaneLookTuning, size, body, trim, accent, propellerSpeed)
ENGINE_JSON_RECORD(ObstaclePlaneTuning, look, scaleInTime, scaleCurve, compensateCurve, disappearCurve,
                   startAltitude, endAltitude, hitShare)
ENGINE_JSON_RECORD(WarningTuning, size, height, fadeDuration, stayDuration, hideDuration, color, mark)
ENGINE_JSON_RECORD(PassingPlaneTuning, look, offset, half, interval)
ENGINE_JSON_RECORD(PlanesTuning, transport, jet, propeller, warning, passing)

}  // namespace freefall
