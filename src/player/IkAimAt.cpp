/*
 * Changes the aim by fading the solver's weight out, swapping the target and fading in again.
 * AimAt and StopAim both go through StartAiming, which stops the running task first, so one easing
 * at a time writes the weight.
 */
#include "player/IkAimAt.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "foundation/TimeX.h"

namespace freefall {

void IkAimAt::OnStart() {
    // With nothing to aim at yet the arm hangs as animated, rather than reaching for the
    // solver's default aim position.
    if (_aimIK && !_aimIK->target && !_aimer.IsRunning()) _aimIK->SetIKPositionWeight(0.0f);
}

void IkAimAt::AimAt(engine::SceneObject* target) {
    if (!_isEnabled) return;
    if (target == nullptr) _isAiming = false;
    // With an _aimInTime of 0.15 s the old target fades out in 0.0375 s and the new one fades in
    // over 0.1125 s. From rest the first part is skipped.
    StartAiming(target, _aimInTime * 0.25f);
}

void IkAimAt::StopAim() {
    _isAiming = false;
    StartAiming(nullptr, _aimOutTime);
}

void IkAimAt::SetIsEnabled(bool enabled) {
    _isEnabled = enabled;
    // Stopped before the weight is set, or the easing would overwrite the zero on its next frame.
    StopTask(_aimer);
    if (!enabled) _isAiming = false;
    if (_aimIK) _aimIK->SetIKPositionWeight(0.0f);
}

engine::Vector3 IkAimAt::GetAimRealPosition(const engine::Vector3& shift) const {
    if (!_aimIK) return engine::Vec3::Zero;
    return _aimIK->ShiftedAimPosition(shift);
}

void IkAimAt::StartAiming(engine::SceneObject* target, float fadeOutTime) {
    StopTask(_aimer);
    if (!_aimIK) {
        engine::Log::Warning("IkAimAt on '{0}': no aim solver is set; the arm does not aim", Owner().Name());
        return;
    }
    _aimer = StartTask(Aiming(engine::Ref<engine::SceneObject>(target), fadeOutTime));
}

engine::Task IkAimAt::Aiming(engine::Ref<engine::SceneObject> target, float fadeOutTime) {
    if (_aimIK->target && _aimIK->IKPositionWeight() > 0.0f) {
        co_await FadingWeight(_aimIK->IKPositionWeight(), 0.0f, fadeOutTime);
        // The solver may have been destroyed while this task waited.
        if (!_aimIK) co_return;
    }
    _aimIK->SetIKPositionWeight(0.0f);
    // Swapped only at zero weight, so the arm does not snap from one target to the other.
    _aimIK->target = target;
    if (!target) co_return;

    _isAiming = true;
    co_await FadingWeight(0.0f, _aimWeight, _aimInTime * 0.75f);
    if (_aimIK) _aimIK->SetIKPositionWeight(_aimWeight);
}

engine::Task IkAimAt::FadingWeight(float from, float to, float duration) {
    const engine::Time& time = GetWorld().GetTime();
    const double start = time.GameTime();
    for (;;) {
        const float progress = VelmoraTools::TimeX::TimeProgression(time, start, duration);
        _aimIK->SetIKPositionWeight(engine::Lerp(from, to, progress));
        if (progress >= 1.0f) co_return;
        co_await engine::NextFrame();
        if (!_aimIK) co_return;  // the solver went away with its object
    }
}

}  // namespace freefall
