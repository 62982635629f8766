#pragma once
// Eases the gun arm's aim solver onto a target and off it again: switching targets
// lowers the arm for a quarter of the aim-in time and raises it for the rest, and
// stopping lowers it over the aim-out time. While disabled the arm stays relaxed and
// aim requests are ignored.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ik/AimIK.h"

namespace freefall {

class IkAimAt : public engine::Component {
public:
    engine::Ref<engine::AimIK> _aimIK;
    float _aimWeight = 1.0f;    // solver weight while aiming
    float _aimInTime = 0.15f;   // seconds to swap onto a new target
    float _aimOutTime = 0.25f;  // seconds to relax after StopAim

    void AimAt(engine::SceneObject* target);
    void StopAim();

    bool IsEnabled() const { return _isEnabled; }
    // Disabling relaxes the arm at once and ends any easing under way.
    void SetIsEnabled(bool enabled);

    // True from the start of the easing onto a target until the aim is stopped or disabled.
    bool IsAiming() const { return _isAiming; }

    // Where a point `shift` away from the aim position, along the aim transform's own
    // axes, sits in the world: the muzzle ahead of the hand, for instance.
    engine::Vector3 GetAimRealPosition(const engine::Vector3& shift) const;

protected:
    void OnStart() override;

private:
    engine::Task Aiming(engine::Ref<engine::SceneObject> target, float fadeOutTime);
    engine::Task FadingWeight(float from, float to, float duration);
    void StartAiming(engine::SceneObject* target, float fadeOutTime);

    bool _isEnabled = true;
    bool _isAiming = false;
    engine::TaskHandle _aimer;
};

}  // namespace freefall
