/*
 * Moves the object's local position away from rest and back in short legs, as a coroutine, while
 * the physics step fires haptic pulses from the same strength. One task handle covers both the
 * shaking and the return, so starting either first stops whatever runs and only one task writes
 * the position. Strength is read afresh for each leg and each pulse, so callers may change it in
 * mid-shake. The shaking flag stays set until the return has reached rest, which keeps the haptics
 * going through it.
 */
#include "camera/CameraShaker.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/platform/Haptics.h"
#include "foundation/TimeTolerance.h"

namespace freefall {

namespace {

constexpr float MIN_HAPTIC_STRENGTH = 0.1f;
constexpr float LIGHT_HAPTIC_UP_TO = 0.4f;
constexpr float MEDIUM_HAPTIC_UP_TO = 0.8f;

}  // namespace

// With A holding 0.6, B's 0.4 is ignored and B's 0.6 takes over; after that A's 0.5 is ignored
// while B may drop to 0.1. NaN is turned away first, since no ordering test would reject it.
void CameraShaker::SetPercentStrenght(float percent, int64_t fromObject) {
    if (std::isnan(percent)) return;
    percent = engine::Clamp01(percent);
    if (fromObject != _strengthOwner) {
        if (percent < _percentStrenght) return;
        _strengthOwner = fromObject;
    }
    _percentStrenght = percent;
}

void CameraShaker::Play() {
    StopTask(_shakeTask);
    _shakeTask = StartTask(ShakeTask());
}

void CameraShaker::Stop() {
    if (!_isShaking) return;
    StopTask(_shakeTask);
    _shakeTask = StartTask(ReturnToRest());
}

bool CameraShaker::CanHapticNow() const {
    return VelmoraTools::TimeReached(GetWorld().GetTime().PhysicsTime() - _lastHapticTime,
                                     static_cast<float>(HAPTIC_DELAY));
}

engine::Vector3 CameraShaker::RollTargetPosition(const engine::Vector3& previous) const {
    const engine::Vector3 u = engine::Random::Shared().OnUnitSphere();
    engine::Vector3 candidate{u.x * _size, u.y * _size, 0.0f};
    // The flip keeps the new leg at 90 degrees or more from the previous offset: after (1, 0) a
    // candidate of (0.5, 0.3) becomes (-0.5, -0.3).
    if (previous != engine::Vector3{0.0f} && glm::dot(candidate, previous) > 0.0f) candidate = -candidate;
    return candidate * _percentStrenght;
}

void CameraShaker::OnDisable() {
    // A disabled shaker moves nothing: settle at rest now, or the haptics would pick up
    // again and the camera stay off-centre once it is back.
    if (!_isShaking) return;
    StopTask(_shakeTask);
    _isShaking = false;
    GetTransform().SetLocalPosition(engine::Vector3{0.0f});
}

void CameraShaker::OnPhysicsStep() {
    if (!_isShaking || !_useHaptics || !CanHapticNow()) return;
    _lastHapticTime = GetWorld().GetTime().PhysicsTime();
    // A weak shake fires nothing, but still keeps the spacing.
    if (_percentStrenght < MIN_HAPTIC_STRENGTH) return;
    if (_percentStrenght <= LIGHT_HAPTIC_UP_TO) {
        engine::Haptics::LightImpact();
    } else if (_percentStrenght <= MEDIUM_HAPTIC_UP_TO) {
        engine::Haptics::MediumImpact();
    } else {
        engine::Haptics::HeavyImpact();
    }
}

double CameraShaker::Now() const {
    return GetWorld().GetTime().GameTime();
}

engine::Task CameraShaker::ShakeTask() {
    _isShaking = true;
    const double start = Now();
    // Leaves one leg's time for the return: with a duration of 1 s at 20 legs per second, no leg
    // starts after 0.95 s and the return takes 0.05 s.
    const float legsEnd = _duration - Delay();
    for (;;) {
        if (!_isShaking || (!_loop && VelmoraTools::TimeReached(Now() - start, legsEnd))) {
            co_await ReturnToRest();
            co_return;
        }
        const float delay = Delay();
        const double legStart = Now();
        const engine::Vector3 from = GetTransform().LocalPosition();
        const engine::Vector3 to = RollTargetPosition(from);
        // At zero strength the target is rest itself; waiting one leg and rolling again lets the
        // shake pick up a strength set later.
        if (to == from) {
            co_await engine::Wait(delay);
            continue;
        }
        for (;;) {
            co_await engine::EndOfFrame();
            const double elapsed = Now() - legStart;
            const bool done = VelmoraTools::TimeReached(elapsed, delay);
            const float t = done ? 1.0f : static_cast<float>(elapsed / static_cast<double>(delay));
            GetTransform().SetLocalPosition(from + (to - from) * engine::Clamp01(_curve.Evaluate(t)));
            if (done) break;
        }
    }
}

engine::Task CameraShaker::ReturnToRest() {
    const float delay = Delay();
    const double start = Now();
    const engine::Vector3 from = GetTransform().LocalPosition();
    for (;;) {
        co_await engine::EndOfFrame();
        const double elapsed = Now() - start;
        if (VelmoraTools::TimeReached(elapsed, delay)) break;
        GetTransform().SetLocalPosition(from * (1.0f - engine::Clamp01(static_cast<float>(elapsed / delay))));
    }
    GetTransform().SetLocalPosition(engine::Vector3{0.0f});
    _isShaking = false;
}

}  // namespace freefall
