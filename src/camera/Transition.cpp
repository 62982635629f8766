/*
 * Runs one blend from Play to its end. Play configures the blender, swaps the cameras' priorities
 * and starts a timer; without both cameras, a manager and shared ownership it goes straight to
 * Finish. Finish and Kill both move the callback out before running it, so one run calls it at
 * most once. UpdateDuration rescales the blender's clock and this object's own clock together.
 */
#include "camera/Transition.h"

#include <cmath>
#include <utility>

#include "camera/CameraManager.h"
#include "camera/ManagedCamera.h"
#include "engine/Log.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/VirtualCamera.h"

namespace VelmoraTools::Cameras {

// Members left out of this list take the defaults from the header. A new authored field has to be
// added here and in operator=, or played copies lose it.
Transition::Transition(const Transition& other)
    : std::enable_shared_from_this<Transition>(),
      duration(other.duration),
      style(other.style),
      curve(other.curve) {}

Transition& Transition::operator=(const Transition& other) {
    // Without this check, self-assignment would wipe the state of its own run below.
    if (this == &other) return *this;
    duration = other.duration;
    style = other.style;
    curve = other.curve;
    managedCameraOut.Reset();
    managedCameraIn.Reset();
    callback = {};
    endOfBlendTimer.Reset();
    progression = 0.0f;
    isKilled = false;
    m_manager.Reset();
    m_elapsed = 0.0;
    return *this;
}

Transition Transition::Create(float duration, engine::CameraBlendStyle style) {
    Transition transition;
    transition.duration = duration;
    transition.style = style;
    return transition;
}

Transition Transition::Create(float duration, engine::AnimationCurve curve) {
    Transition transition;
    transition.duration = duration;
    transition.style = engine::CameraBlendStyle::Custom;
    transition.curve = std::move(curve);
    return transition;
}

void Transition::Play(ManagedCamera* out, ManagedCamera* in, Callback onEnd) {
    CameraManager* manager = m_manager.Get();
    // A manager set beforehand wins; the global instance is only the fallback.
    if (manager == nullptr) manager = CameraManager::Instance();
    m_manager = manager;
    managedCameraOut = out;
    managedCameraIn = in;
    callback = std::move(onEnd);
    progression = 0.0f;
    m_elapsed = 0.0;

    // Written before the priorities change, so a blend set off by that change finds these
    // settings.
    if (manager != nullptr && manager->Blender() != nullptr) {
        engine::CameraBlendDefinition& blend = manager->Blender()->defaultBlend;
        blend.duration = duration;
        blend.style = style;
        blend.curve = curve;
    }

    if (out != nullptr) {
        out->Deactivate();
        if (out->virtualCamera) out->virtualCamera->SetPriority(-1);
    }
    if (in != nullptr) {
        in->Activate(false);
        if (in->virtualCamera) in->virtualCamera->SetPriority(1);
    }

    // The lock yields null when no shared_ptr owns this object. The timer needs such an owner to
    // keep the transition alive, so in that case the run ends at once and the callback fires
    // inside Play.
    std::shared_ptr<Transition> self = weak_from_this().lock();
    if (out != nullptr && in != nullptr && manager != nullptr && self != nullptr) {
        endOfBlendTimer = manager->StartEndOfBlendTimer(std::move(self));
    } else {
        Finish();
    }
}

void Transition::Finish() {
    progression = 1.0f;
    endOfBlendTimer.Reset();
    // Moved out first: the callback may well start the next transition.
    Callback ending = std::move(callback);
    callback = {};
    if (ending) ending();
}

void Transition::Kill(bool invokeCallback) {
    // A finished or already killed run is left alone. The negated comparison also turns away a NaN
    // progression.
    if (isKilled || !(progression < 1.0f)) return;
    isKilled = true;
    if (CameraManager* manager = m_manager.Get()) manager->StopTask(endOfBlendTimer);
    endOfBlendTimer.Reset();
    Callback killed = std::move(callback);
    callback = {};
    if (invokeCallback && killed) killed();
}

// Example: a 2 s blend is 0.5 s in, so 1.5 s remain. A new duration of 1 s applies for Shorter or
// Both and not for Longer; the blend then stands at 0.5 / 2 * 1 = 0.25 s of 1 s, still a quarter
// done.
void Transition::UpdateDuration(float newDuration, UpdateDurationTypes type) {
    if (!std::isfinite(newDuration) || newDuration < 0.0f) {
        engine::Log::Error("[Transition] Blend duration {0} is not a time; the blend keeps its own",
                           newDuration);
        return;
    }
    CameraManager* manager = m_manager.Get();
    if (manager == nullptr) manager = CameraManager::Instance();
    if (manager == nullptr || manager->Blender() == nullptr) return;
    engine::CameraBlend& blend = manager->Blender()->ActiveBlend();
    if (!blend.IsBlending() || blend.Progress() >= 1.0f) return;

    const double oldDuration = blend.Duration();
    const double remaining = oldDuration - blend.TimeInBlend();
    const bool applies = type == UpdateDurationTypes::Both ||
                         (type == UpdateDurationTypes::Shorter && newDuration <= remaining) ||
                         (type == UpdateDurationTypes::Longer && newDuration >= remaining);
    if (!applies) return;

    // A blend of zero length has no share to keep, so it restarts at 0 rather than dividing by
    // zero.
    blend.SetTimeInBlend(oldDuration > 0.0 ? blend.TimeInBlend() / oldDuration * newDuration : 0.0);
    blend.SetDuration(newDuration);

    // The timer keeps the same share of its own run, so it ends with the blend.
    if (IsPlaying()) {
        // Must come before duration is overwritten, as the share is taken from the old one.
        m_elapsed = duration > 0.0f ? m_elapsed / duration * newDuration : 0.0;
        duration = newDuration;
    }
}

}  // namespace VelmoraTools::Cameras
