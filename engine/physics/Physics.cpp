/*
 * Answers ray, box-sweep, sphere-overlap and nearest-point queries about colliders, along two
 * paths. World queries check their input, bring the simulation up to date through SyncedSystem,
 * then run a Bullet test whose callback filters in two stages: whole bodies in needsCollision,
 * single colliders in addSingleResult. Queries on one given collider skip Bullet and do the
 * geometry in the shape's own frame, from its current transform. Lists of results are sorted at
 * the end, so their order does not hang on Bullet's traversal.
 */
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsBackend.h"

namespace engine {

namespace {
// Bullet works in single precision: an "infinite" ray is cut to this length.
constexpr float LONGEST_QUERY = 1.0e5f;

// UseGlobal defers to the system's setting at the time of the query; otherwise only Collide lets
// triggers in.
bool HitsTriggers(const PhysicsSystem& system, QueryTriggerInteraction triggers) {
    if (triggers == QueryTriggerInteraction::UseGlobal) return system.QueriesHitTriggers();
    return triggers == QueryTriggerInteraction::Collide;
}

// Body-level filter shared by the three callbacks, run on the broadphase proxy before any shape
// test. Layers are left to QueryableCollider, because colliders of one body may lie on different
// layers.
bool BodyQueryable(const btBroadphaseProxy* proxy, bool hitTriggers) {
    const PhysicsBody* body = PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (body == nullptr || body->inert) return false;
    if (!hitTriggers && body->IsTriggerBody()) return false;
    return body->DetectsCollisions();
}

bool Ignored(IgnoredColliders ignore, const Collider* collider) {
    return std::find(ignore.begin(), ignore.end(), collider) != ignore.end();
}

// A body whose every collider is ignored is skipped before any shape test.
bool WhollyIgnored(const btBroadphaseProxy* proxy, IgnoredColliders ignore) {
    if (ignore.empty()) return false;
    const PhysicsBody* body = PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Without this, a body with no colliders would pass through the loop untested and come out as
    // wholly ignored.
    if (body == nullptr || body->colliders.empty()) return false;
    for (const Collider* collider : body->colliders) {
        // One collider that still counts keeps the body in; its ignored siblings are dropped
        // later, in QueryableCollider.
        if (!Ignored(ignore, collider)) return false;
    }
    return true;
}

// Collider-level filter: turns the child index Bullet reports into the collider it belongs to, or
// null when the hit must not count. A layer outside 0..31 matches no mask, not even ALL.
Collider* QueryableCollider(const btCollisionObject* object, int childIndex, uint32_t layerMask,
                            IgnoredColliders ignore = {}) {
    const PhysicsBody* body = PhysicsBody::Of(object);
    if (body == nullptr) return nullptr;
    Collider* collider = body->ColliderAt(childIndex);
    if (collider == nullptr || !LayerMask::Contains(layerMask, collider->Owner().Layer())) return nullptr;
    if (Ignored(ignore, collider)) return nullptr;
    return collider;
}

RaycastHit MakeHit(Collider& collider, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = FromBullet(point);
    // Normalising a near-zero normal would divide by almost nothing, so such a normal is passed on
    // as it is and is not of unit length.
    hit.normal = FromBullet(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = &collider;
    hit.rigidbody = collider.AttachedRigidbody();
    return hit;
}

// Gathers every hit into `hits`, or only the nearest into `nearest` (no allocation).
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, float length, uint32_t mask, bool triggers,
                IgnoredColliders ignore, std::vector<RaycastHit>* hits)
        : from(from),
          to(to),
          length(length),
          layerMask(mask),
          hitTriggers(triggers),
          ignore(ignore),
          hits(hits) {}

    // Replaces Bullet's own group and mask test, so the engine's rules alone decide which bodies
    // the ray can meet.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BodyQueryable(proxy, hitTriggers) && !WhollyIgnored(proxy, ignore);
    }

    // Bullet limits its later tests to m_closestHitFraction, so lowering that field is what hides
    // farther surfaces. Fractions run from 0 at the ray's start to 1 at its end.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child index in m_triangleIndex; without shape info,
        // -1 is passed on.
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = QueryableCollider(result.m_collisionObject, child, layerMask, ignore);
        // A filtered collider leaves the fraction as it was, so it does not shadow what lies
        // behind it.
        if (collider == nullptr) return m_closestHitFraction;
        // A normal still in the object's frame is rotated by the basis alone; a direction must not
        // pick up the object's translation.
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // The fraction gives both point and distance: 0.25 on a ray of length 40 is a quarter of
        // the way along, at distance 10.
        const btVector3 point = from.lerp(to, result.m_hitFraction);
        RaycastHit hit = MakeHit(*collider, point, normal, result.m_hitFraction * length);
        // hasHit() tests this pointer, and CastRay relies on it to tell a hit from a miss in
        // nearest mode.
        m_collisionObject = result.m_collisionObject;
        // When gathering, the fraction stays at its starting value; lowering it would cut the ray
        // at this hit and lose those beyond.
        if (hits != nullptr) {
            hits->push_back(hit);
            return m_closestHitFraction;
        }
        // Hits need not arrive nearest first: after one at 0.5, a hit at 0.7 is dropped and one at
        // 0.3 replaces it.
        if (result.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            nearest = hit;
        }
        return m_closestHitFraction;
    }

    btVector3 from, to;
    float length;
    uint32_t layerMask;
    bool hitTriggers;
    // A view, not a copy: the caller's array must live until the cast returns.
    IgnoredColliders ignore;
    std::vector<RaycastHit>* hits;
    RaycastHit nearest;
};

// Keeps the nearest surface that a moving convex shape meets. BoxCast reads `best` only when
// `found` is set.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(float length, uint32_t mask, bool triggers, IgnoredColliders ignore)
        : length(length), layerMask(mask), hitTriggers(triggers), ignore(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BodyQueryable(proxy, hitTriggers) && !WhollyIgnored(proxy, ignore);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = QueryableCollider(result.m_hitCollisionObject, child, layerMask, ignore);
        // Tested before the conversion, so a farther hit costs no MakeHit; on equal fractions the
        // later hit is kept.
        if (collider == nullptr || result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        m_closestHitFraction = result.m_hitFraction;
        // Despite its name, m_hitPointLocal is in world space for a world sweep, so it needs no
        // transform, unlike the normal.
        best = MakeHit(*collider, result.m_hitPointLocal, normal, result.m_hitFraction * length);
        found = true;
        return m_closestHitFraction;
    }

    float length;
    uint32_t layerMask;
    bool hitTriggers;
    IgnoredColliders ignore;
    bool found = false;
    RaycastHit best;
};

// Collects the colliders touching the probe. Bullet hands over one contact point at a time, so a
// collider with several points turns up repeatedly but is stored once.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& probe, uint32_t mask, bool triggers, IgnoredColliders ignore,
                    std::vector<Collider*>& found)
        : probe(&probe), layerMask(mask), hitTriggers(triggers), ignore(ignore), found(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BodyQueryable(proxy, hitTriggers) && !WhollyIgnored(proxy, ignore);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // A positive distance is a gap between shapes that are merely close; zero or less means
        // touching or overlapping.
        if (point.getDistance() > 0.0f) return 0.0f;
        // Bullet may give the pair in either order, so the probe is recognised by address and the
        // child index is taken from the other side.
        const bool firstIsProbe = wrap0->getCollisionObject() == probe;
        const btCollisionObject* other =
            firstIsProbe ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        Collider* collider = QueryableCollider(other, firstIsProbe ? index1 : index0, layerMask, ignore);
        if (collider != nullptr && std::find(found.begin(), found.end(), collider) == found.end()) {
            found.push_back(collider);
        }
        return 0.0f;
    }

    const btCollisionObject* probe;
    uint32_t layerMask;
    bool hitTriggers;
    IgnoredColliders ignore;
    std::vector<Collider*>& found;
};

// Validates a cast and gives its unit direction and usable length.
bool PrepareCast(const char* query, const Vector3& direction, float maxDistance, Vector3& unit,
                 float& length) {
    // Written as a negated >= so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) {
        Log::Error("{0}: max distance {1} is negative; nothing hit", query, maxDistance);
        return false;
    }
    const float magnitude = Magnitude(direction);
    // Refuses zero, NaN and infinite lengths, including one that overflowed, before the division
    // below.
    if (!(magnitude > 0.0f) || !std::isfinite(magnitude)) {
        Log::Error("{0}: the direction is zero or not finite; nothing hit", query);
        return false;
    }
    // Direction (0, 3, 4) has magnitude 5 and becomes (0, 0.6, 0.8), so distances along it are
    // world distances whatever length was passed.
    unit = direction / magnitude;
    length = std::min(maxDistance, LONGEST_QUERY);
    // A distance of 0 counts as a miss, without an error message.
    return length > 0.0f;
}

// World queries call this after checking their input and before testing; with automatic syncing
// on, it copies in transforms that moved since the last sync, which Bullet would otherwise still
// hold at their old poses.
PhysicsSystem& SyncedSystem(World& world) {
    PhysicsSystem& system = PhysicsSystem::Of(world);
    if (system.AutoSyncTransforms()) {
        system.SyncTransformsIfMoved(world);
    } else {
        system.Backend().Flush();  // new colliders are always visible
    }
    return system;
}

// Where a ray from outside `centre`'s sphere of `radius` enters it; false when it passes by.
bool RayEntersSphere(const Vector3& origin, const Vector3& unit, const Vector3& centre, float radius,
                     float& distance, Vector3& normal) {
    // Solves |offset + unit * t| = radius for the smaller t, which needs `unit` to have length 1.
    // From (0, 0, -5) along +z at a unit sphere round the origin, along is -5, the discriminant 25
    // - (25 - 1) = 1, and t = 5 - 1 = 4.
    const Vector3 offset = origin - centre;
    const float along = glm::dot(offset, unit);
    const float discriminant = along * along - (glm::dot(offset, offset) - radius * radius);
    if (discriminant < 0.0f) return false;
    const float t = -along - std::sqrt(discriminant);
    // A negative entry means the sphere is behind the ray or the origin is inside it.
    if (t < 0.0f) return false;
    distance = t;
    // Runs from the centre to the surface, so its length is `radius`, not 1; Physics::Raycast
    // normalises it.
    normal = offset + unit * t;
    return true;
}

// The ray (in the shape's own frame, unit direction) entering the shape from outside: a ray
// that starts inside meets no surface, as with the world casts.
bool RayEntersShape(const ColliderShape& shape, const Vector3& origin, const Vector3& unit, float& distance,
                    Vector3& normal) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // Slab test: the ray enters the box at the latest entry over the three axes and leaves
            // at the earliest exit. From (0, 0, -3) along +z at half extents of 1, x and y set no
            // bound and z gives entry 2 and exit 4, so the distance is 2 and the normal (0, 0,
            // -1).
            float enter = -std::numeric_limits<float>::infinity();
            float leave = std::numeric_limits<float>::infinity();
            int enterAxis = -1;
            for (int axis = 0; axis < 3; ++axis) {
                const float h = shape.halfExtents[axis];
                // Parallel to this pair of faces, the ray either misses or gets no bound from the
                // axis; dividing could give infinity or NaN.
                if (std::fabs(unit[axis]) < 1e-12f) {
                    if (std::fabs(origin[axis]) > h) return false;
                    continue;
                }
                float entry = (-h - origin[axis]) / unit[axis];
                float exit = (h - origin[axis]) / unit[axis];
                // A ray heading in the negative direction meets the +h face first.
                if (entry > exit) std::swap(entry, exit);
                if (entry > enter) {
                    enter = entry;
                    enterAxis = axis;
                }
                leave = std::min(leave, exit);
            }
            // A negative entry means a start inside or a box behind the ray; entering after
            // leaving means the slabs are never crossed together.
            if (enterAxis < 0 || enter < 0.0f || enter > leave) return false;
            distance = enter;
            normal = Vector3{0.0f};
            normal[enterAxis] = unit[enterAxis] > 0.0f ? -1.0f : 1.0f;
            return true;
        }
        case ColliderShape::Kind::Sphere:
            return RayEntersSphere(origin, unit, Vector3{0.0f}, shape.radius, distance, normal);
        case ColliderShape::Kind::Capsule: {
            const int axis = shape.axis;
            const float half = shape.cylinderLength * 0.5f;
            const float r = shape.radius;
            // Starting inside: no surface to enter.
            Vector3 core{0.0f};
            // The point of the capsule's axis segment nearest to the origin; an origin within r of
            // it is inside, and one exactly on the surface counts as inside too.
            core[axis] = std::clamp(origin[axis], -half, half);
            if (SqrMagnitude(origin - core) <= r * r) return false;
            bool found = false;
            // The straight side: the ray's part across the axis meets the radius.
            Vector3 across = origin;
            Vector3 acrossUnit = unit;
            across[axis] = 0.0f;
            acrossUnit[axis] = 0.0f;
            // Squared length of the crosswise part, which is below 1 for a slanted ray and so
            // stays in the quadratic. Near 0 the ray runs along the axis and can enter only
            // through a cap.
            const float a = glm::dot(acrossUnit, acrossUnit);
            if (a > 1e-12f) {
                const float b = glm::dot(across, acrossUnit);
                const float discriminant = b * b - a * (glm::dot(across, across) - r * r);
                if (discriminant >= 0.0f) {
                    // With r = 0.5 and a ray coming straight at the axis from 3 away, a = 1, b =
                    // -3, the discriminant is 9 - (9 - 0.25) = 0.25 and t = 3 - 0.5 = 2.5.
                    const float t = (-b - std::sqrt(discriminant)) / a;
                    // The quadratic describes an endless cylinder, so a crossing beyond the
                    // straight part is left to the caps.
                    const float height = origin[axis] + unit[axis] * t;
                    if (t >= 0.0f && height >= -half && height <= half) {
                        distance = t;
                        normal = across + acrossUnit * t;
                        found = true;
                    }
                }
            }
            // The caps.
            for (const float end : {-half, half}) {
                Vector3 capCentre{0.0f};
                capCentre[axis] = end;
                float t = 0.0f;
                Vector3 capNormal;
                // Whole spheres are tested although their inner halves lie within the capsule: a
                // ray reaching an inner half has crossed the outer surface earlier, so the smaller
                // distance is the right one.
                if (RayEntersSphere(origin, unit, capCentre, r, t, capNormal) && (!found || t < distance)) {
                    distance = t;
                    normal = capNormal;
                    found = true;
                }
            }
            return found;
        }
    }
    return false;
}

// Casts the ray; fills `all` with every hit when given, else gives the nearest in `nearest`.
bool CastRay(World& world, const Vector3& origin, const Vector3& direction, float maxDistance,
             uint32_t layerMask, QueryTriggerInteraction triggers, IgnoredColliders ignore, const char* query,
             RaycastHit* nearest, std::vector<RaycastHit>* all) {
    Vector3 unit;
    float length = 0.0f;
    // Refused input returns before the sync and leaves the outputs untouched.
    if (!PrepareCast(query, direction, maxDistance, unit, length)) return false;
    PhysicsSystem& system = SyncedSystem(world);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * length);
    RayCallback callback(from, to, length, layerMask, HitsTriggers(system, triggers), ignore, all);
    system.Backend().world.rayTest(from, to, callback);
    // Must return before the nearest hit is copied, because RaycastAll passes null for `nearest`.
    if (all != nullptr) return !all->empty();
    if (!callback.hasHit()) return false;
    *nearest = callback.nearest;
    return true;
}
}  // namespace

bool Physics::Raycast(World& world, const Vector3& origin, const Vector3& direction, float maxDistance,
                      RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers,
                      IgnoredColliders ignore) {
    return CastRay(world, origin, direction, maxDistance, layerMask, triggers, ignore, "Physics::Raycast",
                   &hit, nullptr);
}

bool Physics::Raycast(const Collider& collider, const Vector3& origin, const Vector3& direction,
                      float maxDistance, RaycastHit& hit) {
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareCast("Physics::Raycast", direction, maxDistance, unit, length)) return false;
    const Transform& transform = collider.GetTransform();
    // The scale goes into the shape's dimensions, so its frame differs from the world by rotation
    // and translation alone, and distances found in it hold in the world.
    const ColliderShape shape = collider.ShapeAt(transform.LossyScale());
    const Vector3 centre = transform.TransformPoint(collider.Center());
    const Quaternion rotation = transform.Rotation();
    const Quaternion toLocal = glm::inverse(rotation);
    float distance = 0.0f;
    Vector3 normal{0.0f};
    // The origin is shifted and turned, the direction only turned. RayEntersShape knows no
    // maximum, so the length is checked here.
    if (!RayEntersShape(shape, toLocal * (origin - centre), toLocal * unit, distance, normal) ||
        distance > length) {
        return false;
    }
    hit = RaycastHit{};
    hit.point = origin + unit * distance;
    hit.normal = Normalized(rotation * normal);
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(&collider);
    hit.rigidbody = collider.AttachedRigidbody();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers, IgnoredColliders ignore) {
    std::vector<RaycastHit> hits;
    // The return value is not needed: a refused cast and a miss both leave the list empty.
    CastRay(world, origin, direction, maxDistance, layerMask, triggers, ignore, "Physics::RaycastAll",
            nullptr, &hits);
    // Equal distances are ordered by instance id, so ties do not depend on the order Bullet found
    // them in.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    return hits;
}

bool Physics::BoxCast(World& world, const Vector3& center, const Vector3& halfExtents,
                      const Vector3& direction, const Quaternion& orientation, float maxDistance,
                      RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers,
                      IgnoredColliders ignore) {
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareCast("Physics::BoxCast", direction, maxDistance, unit, length)) return false;
    if (halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f) {
        Log::Error("Physics::BoxCast: half extents must not be negative; nothing hit");
        return false;
    }
    PhysicsSystem& system = SyncedSystem(world);
    // Zero extents are allowed but raised to give the box some thickness: (1, 0, 1) becomes (1,
    // 0.0001, 1).
    btBoxShape box(ToBullet(glm::max(halfExtents, Vector3{1e-4f})));
    // Only a unit quaternion is a pure rotation. Both ends share it, so the box slides without
    // turning.
    const Quaternion rotation = glm::normalize(orientation);
    const btTransform from = ToBullet(center, rotation);
    const btTransform to = ToBullet(center + unit * length, rotation);
    SweepCallback callback(length, layerMask, HitsTriggers(system, triggers), ignore);
    system.Backend().world.convexSweepTest(&box, from, to, callback);
    if (!callback.found) return false;
    hit = callback.best;
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(World& world, const Vector3& center, float radius,
                                              uint32_t layerMask, QueryTriggerInteraction triggers,
                                              IgnoredColliders ignore) {
    std::vector<Collider*> found;
    OverlapSphere(world, center, radius, found, layerMask, triggers, ignore);
    return found;
}

void Physics::OverlapSphere(World& world, const Vector3& center, float radius, std::vector<Collider*>& found,
                            uint32_t layerMask, QueryTriggerInteraction triggers, IgnoredColliders ignore) {
    // Emptied before the check, so a refused radius leaves no results from an earlier query, and
    // before the test, because the callback searches it for duplicates.
    found.clear();
    if (!(radius >= 0.0f)) {
        Log::Error("Physics::OverlapSphere: radius {0} is negative; nothing found", radius);
        return;
    }
    PhysicsSystem& system = SyncedSystem(world);
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world, so there is nothing to remove afterwards; it and its
    // sphere need only outlive contactTest.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCallback callback(probe, layerMask, HitsTriggers(system, triggers), ignore, found);
    system.Backend().world.contactTest(&probe, callback);
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
}

Vector3 Physics::ClosestPoint(const Collider& collider, const Vector3& point) {
    const Transform& transform = collider.GetTransform();
    const ColliderShape shape = collider.ShapeAt(transform.LossyScale());
    const Vector3 centre = transform.TransformPoint(collider.Center());
    const Quaternion rotation = transform.Rotation();
    // In this frame the shape is centred on the origin with its axes aligned, and its dimensions
    // already include the scale.
    const Vector3 local = glm::inverse(rotation) * (point - centre);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            // Clamping per axis gives the nearest point of an aligned box: with half extents of 1,
            // (3, 0.5, 0) becomes (1, 0.5, 0).
            return centre + rotation * glm::clamp(local, -shape.halfExtents, shape.halfExtents);
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule: {
            // A capsule is the sphere swept along its straight part: start from the
            // nearest point of that segment (a sphere's segment is its centre).
            Vector3 core{0.0f};
            if (shape.kind == ColliderShape::Kind::Capsule) {
                const float half = shape.cylinderLength * 0.5f;
                core[shape.axis] = std::clamp(local[shape.axis], -half, half);
            }
            const Vector3 offset = local - core;
            const float distance = Magnitude(offset);
            // Returning `point` itself keeps an inside point exact and keeps a zero distance out
            // of the division below.
            if (distance <= shape.radius) return point;
            // Shortens the offset to end on the surface: radius 2 at distance 5 scales it by 0.4.
            return centre + rotation * (core + offset * (shape.radius / distance));
        }
    }
    return point;
}

}  // namespace engine
