#pragma once
// Queries against the physics world of a World. Every query first brings moved
// transforms into the simulation, so it sees the scene as it is now.
//
// Casts take colliders to pass through (the caster's own, say): leaving them in the
// world keeps their contacts and trigger overlaps going, where switching them off
// around the query would end and restart them.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class World;

using IgnoredColliders = std::span<const Collider* const>;

class Physics {
public:
    // The nearest collider on layers in `layerMask` along the ray; false when none.
    // `direction` need not be unit length; a zero direction or negative distance is refused.
    static bool Raycast(World& world, const Vector3& origin, const Vector3& direction, float maxDistance,
                        RaycastHit& hit, uint32_t layerMask = LayerMask::ALL,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        IgnoredColliders ignore = {});
    // The ray against `collider` alone, whatever its layer, trigger flag or whether it is
    // enabled: worked out from its shape and transform as they are now, so it needs no
    // physics step. False on a miss; a ray that starts inside the shape meets nothing.
    static bool Raycast(const Collider& collider, const Vector3& origin, const Vector3& direction,
                        float maxDistance, RaycastHit& hit);
    // Every collider the ray passes through, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        World& world, const Vector3& origin, const Vector3& direction, float maxDistance,
        uint32_t layerMask = LayerMask::ALL,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, IgnoredColliders ignore = {});
    // Sweeps a box of `halfExtents` rotated by `orientation` from `center` along `direction`.
    // Colliders the box already overlaps at the start are not reported.
    static bool BoxCast(World& world, const Vector3& center, const Vector3& halfExtents,
                        const Vector3& direction, const Quaternion& orientation, float maxDistance,
                        RaycastHit& hit, uint32_t layerMask = LayerMask::ALL,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        IgnoredColliders ignore = {});
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(
        World& world, const Vector3& center, float radius, uint32_t layerMask = LayerMask::ALL,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, IgnoredColliders ignore = {});
    // The same into `found` (emptied first), reusing its storage: for a query made every frame.
    static void OverlapSphere(World& world, const Vector3& center, float radius,
                              std::vector<Collider*>& found, uint32_t layerMask = LayerMask::ALL,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                              IgnoredColliders ignore = {});
    // The point of the collider's shape (surface or inside) nearest to `point`: the
    // point itself when it lies inside. Worked out from the collider's transform as it
    // is now, so it needs no physics step and answers for disabled colliders too.
    static Vector3 ClosestPoint(const Collider& collider, const Vector3& point);
};

}  // namespace engine
