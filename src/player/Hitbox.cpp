/*
 * Passes hits on to OnHit listeners and keeps the collider's trigger state in step with
 * _isEnabled. Projectile-style calls to Hit and obstacle contacts from OnTriggerEnter take the
 * same path, so critical doubling applies to both.
 */
#include "player/Hitbox.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/Pool.h"
#include "player/ObstacleContact.h"

namespace freefall {

engine::Collider* Hitbox::ZoneCollider() {
    if (!_colliderLookedUp) {
        // Set before the lookup, so a failed search is remembered too and is not repeated on later
        // calls.
        _colliderLookedUp = true;
        _collider = GetComponent<engine::Collider>();
        if (!_collider) engine::Log::Warning("Hitbox on \"{0}\": the object has no collider", Owner().Name());
    }
    return _collider.Get();
}

void Hitbox::OnCreate() {
    engine::Collider* collider = ZoneCollider();
    if (collider == nullptr) return;
    collider->Owner().SetLayer(HitboxLayer);
    // A zone is a trigger exactly while it is enabled, from the start.
    collider->SetTrigger(_isEnabled);
}

void Hitbox::SetIsEnabled(bool enabled) {
    // Stored even without a collider, and OnCreate reads it, so a value set before creation still
    // counts.
    _isEnabled = enabled;
    if (engine::Collider* collider = ZoneCollider()) collider->SetTrigger(enabled);
}

void Hitbox::Hit(const HitData& hitData) {
    HitData hit = hitData;
    if (_isCritical) {
        // A hit of 25 reaches the listeners as 50.
        hit.Damage *= 2.0f;
        if (_criticalFx) SpawnCriticalFx();
    }
    OnHit.Invoke(hit);
}

void Hitbox::SpawnCriticalFx() {
    if (!m_pool) m_pool = Pool::Instance();
    if (!m_pool) {
        engine::Log::Warning("Hitbox on \"{0}\": no pool in the scene; the critical effect is skipped",
                             Owner().Name());
        return;
    }
    const engine::Transform& at = _fxRef ? _fxRef->GetTransform() : GetTransform();
    m_pool->Create(*_criticalFx, at.Position(), at.Rotation());
}

void Hitbox::OnTriggerEnter(engine::Collider& other) {
    if (!_isEnabled || IgnoreObstacle || !other.Owner().CompareTag(OBSTACLE_TAG)) return;
    // The position reported is the obstacle object's own origin, not the point of contact.
    Hit(HitData(other.GetTransform().Position(), OBSTACLE_DAMAGE, OBSTACLE_IMPULSE));
}

}  // namespace freefall
