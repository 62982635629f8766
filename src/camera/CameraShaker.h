#pragma once
// Shakes its object (its local position, in the local x-y plane) with legs that swing
// to alternate sides, at a strength the nearest danger sets, and pulses the phone's
// haptics to match while it shakes. It belongs on the camera under the operator's rig:
// the rig's position is the operator's, the camera's local position is the shake's.
#include <cstdint>
#include <limits>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace freefall {

class CameraShaker : public engine::Component {
public:
    static constexpr double HAPTIC_DELAY = 0.15;

    // Authored.
    engine::AnimationCurve _curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);  // one leg
    float _size = 1.0f;
    float _frequency = 20.0f;  // legs per second
    float _duration = 1.0f;
    bool _loop = false;
    bool _useHaptics = true;

    float PercentStrenght() const { return _percentStrenght; }
    // The strongest source holds the strength and may lower it; another source takes it
    // over only by matching or exceeding it. `fromObject` identifies the caller.
    void SetPercentStrenght(float percent, int64_t fromObject);

    void Play();
    void Stop();
    bool IsShaking() const { return _isShaking; }

    // Seconds per leg.
    float Delay() const { return _frequency > 0.0f ? 1.0f / _frequency : 1.0f; }
    bool CanHapticNow() const;
    // The next leg's end: a random point of the x-y plane on the side away from `previous`.
    engine::Vector3 RollTargetPosition(const engine::Vector3& previous) const;

protected:
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    engine::Task ShakeTask();
    engine::Task ReturnToRest();
    double Now() const;

    float _percentStrenght = 0.0f;
    int64_t _strengthOwner = 0;
    bool _isShaking = false;
    engine::TaskHandle _shakeTask;
    double _lastHapticTime = -std::numeric_limits<double>::infinity();
};

}  // namespace freefall
