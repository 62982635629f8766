/*
 * Casts a ray and a box from high up the light's direction through the target, then puts the
 * marker where they land. The ray decides whether there is a shadow and where it lies
 * horizontally; the box decides its height.
 */
#include "ambient/BlobShadow.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

namespace freefall {

void BlobShadow::OnPhysicsStep() {
    if (!_target || !_lightDirection || !_graphic) {
        if (!_warnedUnset) {
            engine::Log::Warning("BlobShadow on '{0}': the target, light direction or marker is not set",
                                 Owner().Name());
            _warnedUnset = true;
        }
        return;
    }
    // Passing the target's colliders to the casts as ignored (rather than switching them
    // off and on) keeps their enabled states, contacts and trigger overlaps untouched.
    _ignored.clear();
    // Rebuilt each step, because a collider may have been destroyed since the last one.
    for (const engine::Ref<engine::Collider>& collider : _targetColliders) {
        if (collider) _ignored.push_back(collider.Get());
    }
    const engine::Transform& target = _target->GetTransform();
    const engine::Vector3 direction = _lightDirection->GetTransform().Forward();
    // With light straight down and the target at height 5, the casts start at 105 and, with a
    // range of 1000, reach down to -895.
    const engine::Vector3 origin = target.Position() - direction * LIGHT_ALTITUDE;
    engine::World& world = GetWorld();

    engine::RaycastHit rayHit;
    if (!engine::Physics::Raycast(world, origin, direction, RAYCAST_RANGE, rayHit, _shadowMask,
                                  engine::QueryTriggerInteraction::Ignore, _ignored)) {
        if (_graphic->ActiveSelf()) _graphic->SetActive(false);
        return;
    }
    if (!_graphic->ActiveSelf()) _graphic->SetActive(true);
    engine::RaycastHit boxHit;
    // The box keeps to the world axes, whatever the target's rotation.
    const bool boxHits = engine::Physics::BoxCast(
        world, origin, _targetBoxSize, direction, engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f}, RAYCAST_RANGE,
        boxHit, _shadowMask, engine::QueryTriggerInteraction::Ignore, _ignored);
    // Over a narrow gap the ray may reach a floor at height 0 while the box rests on the edges at
    // 2; the marker then stays at 2.
    const float height = boxHits ? boxHit.point.y : rayHit.point.y;
    engine::Transform& marker = _graphic->GetTransform();
    marker.SetPosition({rayHit.point.x, height, rayHit.point.z});
    if (_applyRotation) marker.SetRotation(target.Rotation());
}

}  // namespace freefall
