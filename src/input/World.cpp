/*
 * Turns a finger's screen position into a point on a plane and reports how far that point moves.
 * OnDown sets the base point, each OnHeld sends the step from it and moves it on, and OnUp sends a
 * zero step before the end events. All three share the last world point and the id of a finger
 * left to the interface.
 */
#include "input/World.h"

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace InputUtils {

using engine::Vector2;
using engine::Vector3;

engine::Camera* World::Camera() {
    if (!_camera) _camera = engine::Camera::Main();
    return _camera.Get();
}

Vector3 World::GetWorld(Vector2 screenPosition) {
    Vector3 point;
    return CastToPlane(screenPosition, point) ? point : _lastWorldPoint;
}

bool World::CastToPlane(Vector2 screenPosition, Vector3& point) {
    engine::Collider* plane = WorldPlane.Get();
    if (plane == nullptr) return false;
    // The cast needs no enabled collider; keeping it off keeps it out of every contact.
    if (plane->Enabled()) plane->SetEnabled(false);
    engine::Camera* camera = Camera();
    if (camera == nullptr) {
        if (!_warnedNoCamera)
            engine::Log::Warning("[InputUtils.World] No camera for the world ray; no world point");
        _warnedNoCamera = true;
        return false;
    }
    const engine::Ray ray = camera->ScreenPointToRay(Vector3(screenPosition, 0.0f));
    // The ray reaches only as far as the plane's object is from this one. If they are 10 units
    // apart, a slanted ray that needs 12 misses.
    const float length = engine::Distance(plane->GetTransform().Position(), GetTransform().Position());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(*plane, ray.origin, ray.direction, length, hit)) return false;
    point = hit.point;
    return true;
}

void World::OnDown(const FingerTouch& finger) {
    if (_ignoreTouchesOverInterface && finger.isOverUI) {
        // Remembering the id makes OnHeld and OnUp skip this finger too, so no end event arrives
        // without a start.
        _ignoredFinger = finger.id;
        return;
    }
    _lastWorldPoint = GetWorld(finger.current);
    _input = Vector3(0.0f);
    _isOn = true;
    OnInputChanged.Invoke(_input);
    SingleActionOnDown.Invoke();
    OnStartInput.Invoke();
}

void World::OnHeld(const FingerTouch& finger) {
    if (finger.id == _ignoredFinger) return;
    const Vector3 point = GetWorld(finger.current);
    // A step from (1, 0, 2) to (1.5, 0, 2) reports (0.5, 0, 0). When the cast misses, the point
    // equals the last one and the step is zero.
    _input = point - _lastWorldPoint;
    _lastWorldPoint = point;
    OnInputChanged.Invoke(_input);
}

void World::OnUp(const FingerTouch& finger) {
    if (finger.id == _ignoredFinger) {
        // Forgotten on release, because a later touch may come with the same id and must be
        // followed.
        _ignoredFinger = -1;
        return;
    }
    _input = Vector3(0.0f);
    _isOn = false;
    OnInputChanged.Invoke(_input);
    SingleActionOnUp.Invoke();
    OnEndInput.Invoke();
}

}  // namespace InputUtils
