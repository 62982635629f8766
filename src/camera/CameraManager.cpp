/*
 * Turns each request for a camera change into a private Transition object and plays it from the
 * current managed camera to the target. The overloads only build that object; they meet in
 * TransitionWith, the speed variants after working out a duration in TransitionBySpeedWith.
 * EndOfBlendTimer then counts real time on the transition and finishes it. The manager also keeps
 * the list of registered cameras and passes shakes to the world's ShakeSystem, with which it is
 * registered only while enabled.
 */
#include "camera/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "camera/ManagedCamera.h"
#include "camera/ShakeSystem.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace VelmoraTools::Cameras {

// Only empty references are filled, so authored ones stay as they are.
void CameraManager::Reset() {
    if (!camera) camera = GetComponent<engine::Camera>();
    if (!blender) blender = GetComponent<engine::CameraBlender>();
}

void CameraManager::OnCreate() {
    Singleton<CameraManager>::OnCreate();
    Reset();
}

void CameraManager::OnEnable() {
    ShakeSystem::Of(GetWorld()).Register(*this);
}

void CameraManager::OnDisable() {
    ShakeSystem::Of(GetWorld()).Unregister(*this);
}

// The caller's transition is copied because playing one writes its manager, elapsed time and
// progression into it; an authored transition can thus be used again.
void CameraManager::Transition(Cameras::ManagedCamera& target, const Cameras::Transition& transition,
                               Callback callback) {
    TransitionWith(target, Cameras::Transition(transition), std::move(callback));
}

void CameraManager::Transition(Cameras::ManagedCamera& target, float duration, Callback callback) {
    TransitionWith(target, Cameras::Transition::Create(duration), std::move(callback));
}

void CameraManager::Transition(Cameras::ManagedCamera& target, float duration, engine::CameraBlendStyle style,
                               Callback callback) {
    TransitionWith(target, Cameras::Transition::Create(duration, style), std::move(callback));
}

void CameraManager::Transition(Cameras::ManagedCamera& target, float duration,
                               const engine::AnimationCurve& curve, Callback callback) {
    TransitionWith(target, Cameras::Transition::Create(duration, curve), std::move(callback));
}

// The common end of all transition overloads. The order matters: the running transition is killed
// first, then the new one and its camera are recorded, and only then does Play run.
void CameraManager::TransitionWith(Cameras::ManagedCamera& target, Cameras::Transition&& copy,
                                   Callback callback) {
    if (currentManagedCamera.Get() == &target) return;
    if (currentTransition != nullptr) currentTransition->Kill(false);

    // Shared ownership lets the timer task keep its transition alive even after currentTransition
    // points to a newer one.
    auto played = std::make_shared<Cameras::Transition>(std::move(copy));
    played->m_manager = this;
    currentTransition = played;
    // The new camera is current before anything is called back, also for the first
    // camera, whose transition ends at once.
    Cameras::ManagedCamera* previous = currentManagedCamera.Get();
    currentManagedCamera = &target;
    played->Play(previous, &target, std::move(callback));
}

// Measures from the manager's own transform to the target's virtual camera, or to the target
// itself when it has none. A distance of 10 at speed 4 gives 2.5 seconds, and a maximum of 2 cuts
// that to 2. A speed of zero or less counts as endless, so the maximum alone decides; a NaN
// maximum counts as no maximum.
float CameraManager::DurationBySpeed(const Cameras::ManagedCamera& target, float speed,
                                     float maxDuration) const {
    const engine::Transform& to =
        target.virtualCamera ? target.virtualCamera->GetTransform() : target.GetTransform();
    const float distance = engine::Distance(GetTransform().Position(), to.Position());
    const float bySpeed = speed > 0.0f ? distance / speed : NO_MAX_DURATION;
    return std::isnan(maxDuration) ? bySpeed : std::min(bySpeed, maxDuration);
}

void CameraManager::TransitionBySpeedWith(Cameras::ManagedCamera& target, float speed, float maxDuration,
                                          Cameras::Transition&& shape, Callback callback) {
    const float duration = DurationBySpeed(target, speed, maxDuration);
    // An endless duration would leave the blend timer running for good, so the current camera is
    // kept and the callback is dropped.
    if (!std::isfinite(duration)) {
        engine::Log::Error(
            "[CameraManager] Blend speed {0} towards camera {1} gives no blend time; transition skipped",
            speed, target.Owner().Name());
        return;
    }
    // Replaces the 0 that the overloads pass as a placeholder; the style or curve in the shape is
    // kept.
    shape.duration = duration;
    TransitionWith(target, std::move(shape), std::move(callback));
}

void CameraManager::TransitionBySpeed(Cameras::ManagedCamera& target, float speed, Callback callback) {
    // An infinite maximum never wins the comparison in DurationBySpeed, so distance and speed
    // alone set the time.
    TransitionBySpeed(target, speed, NO_MAX_DURATION, std::move(callback));
}

void CameraManager::TransitionBySpeed(Cameras::ManagedCamera& target, float speed, float maxDuration,
                                      Callback callback) {
    TransitionBySpeedWith(target, speed, maxDuration, Cameras::Transition::Create(0.0f), std::move(callback));
}

void CameraManager::TransitionBySpeed(Cameras::ManagedCamera& target, float speed, float maxDuration,
                                      engine::CameraBlendStyle style, Callback callback) {
    TransitionBySpeedWith(target, speed, maxDuration, Cameras::Transition::Create(0.0f, style),
                          std::move(callback));
}

void CameraManager::TransitionBySpeed(Cameras::ManagedCamera& target, float speed, float maxDuration,
                                      const engine::AnimationCurve& curve, Callback callback) {
    TransitionBySpeedWith(target, speed, maxDuration, Cameras::Transition::Create(0.0f, curve),
                          std::move(callback));
}

void CameraManager::UpdateCurrentTransitionDuration(float duration, UpdateDurationTypes type) {
    if (currentTransition != nullptr) currentTransition->UpdateDuration(duration, type);
}

// The task runs on the manager, and the shared pointer passed in keeps the transition alive for as
// long as the timer needs it.
engine::TaskHandle CameraManager::StartEndOfBlendTimer(std::shared_ptr<Cameras::Transition> transition) {
    return StartTask(EndOfBlendTimer(std::move(transition)));
}

engine::Task CameraManager::EndOfBlendTimer(std::shared_ptr<Cameras::Transition> transition) {
    // Real seconds, so a paused or slowed game still ends its camera blends.
    while (transition->m_elapsed < transition->duration) {
        transition->progression = static_cast<float>(transition->m_elapsed / transition->duration);
        co_await engine::NextFrame();
        transition->m_elapsed += GetWorld().GetTime().RealDeltaTime();
    }
    transition->Finish();
}

// Going backwards means that of two cameras with the same name the one registered later wins.
// References whose camera is gone are passed over.
Cameras::ManagedCamera* CameraManager::GetManagedCamera(std::string_view name) const {
    for (auto each = managedCameras.rbegin(); each != managedCameras.rend(); ++each) {
        Cameras::ManagedCamera* managed = each->Get();
        if (managed != nullptr && managed->Owner().Name() == name) return managed;
    }
    engine::Log::Error(fmt::format("Unable to find camera {0}!", name));
    return nullptr;
}

Cameras::ManagedCamera* CameraManager::GetManagedCamera(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= managedCameras.size()) {
        engine::Log::Error("Unable to find camera at index {0}!", index);
        return nullptr;
    }
    // Can still be null for a valid index, when the camera behind that reference is gone. Removals
    // shift later cameras down, so an index is not a lasting handle.
    return managedCameras[static_cast<size_t>(index)].Get();
}

// Adding a camera twice keeps its first place in the list, which the lookup by index depends on.
void CameraManager::AddManagedCamera(Cameras::ManagedCamera& managed) {
    for (const engine::Ref<Cameras::ManagedCamera>& each : managedCameras) {
        if (each.Get() == &managed) return;
    }
    managedCameras.emplace_back(&managed);
}

// Also sweeps out references whose camera no longer exists, so dead entries do not pile up.
void CameraManager::RemoveManagedCamera(Cameras::ManagedCamera& managed) {
    std::erase_if(managedCameras, [&managed](const engine::Ref<Cameras::ManagedCamera>& each) {
        return each.Get() == &managed || !each;
    });
}

// The copy gets its own start time, so one authored shake can be played several times over without
// the runs sharing state. It begins before it joins the system's list, and the returned pointer is
// the handle for stopping that run alone.
std::shared_ptr<Shake> CameraManager::ShakePlay(const Shake& shake) {
    auto copy = std::make_shared<Shake>(shake);
    copy->Begin(GetWorld().GetTime().GameTime());
    return ShakeSystem::Of(GetWorld()).Add(std::move(copy));
}

std::shared_ptr<Shake> CameraManager::ShakePlay(SmoothTypes smooth, NoiseTypes noise,
                                                const engine::Vector3& moveExtent,
                                                const engine::Vector3& rotateExtent, float speed) {
    return ShakePlay(Shake::Create(smooth, noise, moveExtent, rotateExtent, speed));
}

std::shared_ptr<Shake> CameraManager::ShakePlay(SmoothTypes smooth, NoiseTypes noise,
                                                const engine::Vector3& moveExtent,
                                                const engine::Vector3& rotateExtent, float speed,
                                                float duration) {
    return ShakePlay(Shake::Create(smooth, noise, moveExtent, rotateExtent, speed, duration));
}

void CameraManager::ShakeStopAll(bool immediate) {
    // Taken once, so all shakes stop against the same moment. It is game time, the clock that
    // ShakePlay starts them on.
    const double now = GetWorld().GetTime().GameTime();
    for (const std::shared_ptr<Shake>& shake : ShakeSystem::Of(GetWorld()).Shakes())
        shake->Stop(immediate, now);
}

const std::vector<std::shared_ptr<Shake>>& CameraManager::Shakes() const {
    return ShakeSystem::Of(GetWorld()).Shakes();
}

}  // namespace VelmoraTools::Cameras
