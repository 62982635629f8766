/*
 * Ties a virtual camera's object to the camera manager: it registers on creation, switches the
 * object on and off, and forwards each transition request to the manager. Every request looks the
 * manager up anew, logging and dropping the call, callback included, when there is none.
 * Unregistering instead uses the manager remembered at creation. The `activate` flag records the
 * state, and the hooks run before both the object and the flag change.
 */
#include "camera/ManagedCamera.h"

#include <utility>

#include "camera/CameraManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/camera/VirtualCamera.h"
#include "foundation/Liveness.h"

namespace VelmoraTools::Cameras {

// Fills only an empty reference, so an authored virtual camera is kept.
void ManagedCamera::Reset() {
    if (!virtualCamera) virtualCamera = GetComponent<engine::VirtualCamera>();
}

// The order matters: the reference is filled before its priority is set, and the camera is
// registered, put in its idle state and given priority -1 before an initial transition, which the
// idle settings would otherwise override.
void ManagedCamera::OnCreate() {
    Reset();
    CameraManager* manager = CameraManager::Instance();
    if (manager != nullptr) {
        manager->AddManagedCamera(*this);
        m_registeredWith = manager;
    } else {
        engine::Log::Error("[ManagedCamera] {0}: no camera manager in the scene; not registered",
                           Owner().Name());
    }
    if (stayActivate) {
        // `activate` is true by default, so without the creation flag this call would skip the
        // hook and the object's activation.
        Activate(true);
    } else {
        Deactivate();
    }
    if (virtualCamera) virtualCamera->SetPriority(-1);
    if (setCurrentAtCreation && manager != nullptr) Transition();
}

void ManagedCamera::OnDestroy() {
    CameraManager* manager = m_registeredWith.Get();
    // The manager may have been destroyed first, so it is used only when still alive.
    if (IsAlive(manager)) manager->RemoveManagedCamera(*this);
}

CameraManager* ManagedCamera::Manager(const char* operation) const {
    CameraManager* manager = CameraManager::Instance();
    if (manager == nullptr)
        engine::Log::Error("[ManagedCamera] {0}: no camera manager for {1}; skipped", Owner().Name(),
                           operation);
    return manager;
}

void ManagedCamera::Activate(bool atCreation) {
    if (!activate || atCreation) {
        OnActivate();
        Owner().SetActive(true);
    }
    activate = true;
}

void ManagedCamera::Deactivate() {
    if (activate) {
        OnDeactivate();
        // A `stayActivate` camera keeps its object on, yet its flag still clears, so the next
        // Activate runs the hook again.
        if (!stayActivate) Owner().SetActive(false);
    }
    activate = false;
}

// The camera's own transition takes precedence over the manager's default; the other overloads do
// not consult `defaultTransition`.
void ManagedCamera::Transition(Callback callback) {
    CameraManager* manager = Manager("a transition");
    if (manager == nullptr) return;
    const Cameras::Transition& transition =
        defaultTransition != nullptr ? *defaultTransition : manager->DefaultTransition();
    manager->Transition(*this, transition, std::move(callback));
}

void ManagedCamera::Transition(const Cameras::Transition& transition, Callback callback) {
    if (CameraManager* manager = Manager("a transition"))
        manager->Transition(*this, transition, std::move(callback));
}

void ManagedCamera::Transition(float duration, Callback callback) {
    if (CameraManager* manager = Manager("a transition"))
        manager->Transition(*this, duration, std::move(callback));
}

void ManagedCamera::Transition(float duration, engine::CameraBlendStyle style, Callback callback) {
    if (CameraManager* manager = Manager("a transition"))
        manager->Transition(*this, duration, style, std::move(callback));
}

void ManagedCamera::Transition(float duration, const engine::AnimationCurve& curve, Callback callback) {
    if (CameraManager* manager = Manager("a transition"))
        manager->Transition(*this, duration, curve, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, Callback callback) {
    if (CameraManager* manager = Manager("a transition by speed"))
        manager->TransitionBySpeed(*this, speed, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, Callback callback) {
    if (CameraManager* manager = Manager("a transition by speed"))
        manager->TransitionBySpeed(*this, speed, maxDuration, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, engine::CameraBlendStyle style,
                                      Callback callback) {
    if (CameraManager* manager = Manager("a transition by speed"))
        manager->TransitionBySpeed(*this, speed, maxDuration, style, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, const engine::AnimationCurve& curve,
                                      Callback callback) {
    if (CameraManager* manager = Manager("a transition by speed"))
        manager->TransitionBySpeed(*this, speed, maxDuration, curve, std::move(callback));
}

}  // namespace VelmoraTools::Cameras
