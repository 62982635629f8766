/*
 * Flies a pooled bullet from launch to its first contact. Activation clears the last flight, then
 * Launch sets the course, so Launch must come after the object is enabled or its velocity is
 * zeroed again. A trigger contact outside the ignore list damages or pushes a hit zone, and
 * Destruction hands the bullet back to the pool.
 */
#include "player/Projectile.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Liveness.h"
#include "foundation/Pool.h"
#include "player/HitData.h"
#include "player/Hitbox.h"

namespace freefall {

// Copies just the authored speed and effect; damage, ignore list and callback belong to one flight
// and come from Launch.
Projectile::Projectile(const Projectile& other)
    : engine::Component(other), _initialSpeed(other._initialSpeed), _hitFx(other._hitFx) {}

engine::Rigidbody* Projectile::Body() {
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
    return _rigidbody.Get();
}

Pool* Projectile::GetPool() {
    if (!VelmoraTools::IsAlive(m_pool.Get())) m_pool = Pool::Instance();
    return m_pool.Get();
}

void Projectile::OnEnable() {
    // Every activation is a new flight.
    _landed = false;
    _velocity = engine::Vec3::Zero;
}

void Projectile::OnPhysicsStep() {
    engine::Rigidbody* body = Body();
    // Physics moves a non-kinematic body by the velocity Launch gave it, so moving it here too
    // would count the travel twice. A kinematic one is stepped by hand: 20 units per second at a
    // 0.02 s step is 0.4 units.
    if (_landed || body == nullptr || !body->IsKinematic()) return;
    const float step = static_cast<float>(GetWorld().GetTime().PhysicsStepLength());
    body->MovePosition(GetTransform().Position() + _velocity * step);
}

void Projectile::Launch(float damage, const std::vector<engine::Ref<engine::Collider>>& ignore,
                        Callback onHit) {
    _damage = damage;
    // The direction is read once, so the bullet must be turned before Launch.
    _velocity = GetTransform().Forward() * _initialSpeed;
    if (engine::Rigidbody* body = Body()) {
        body->SetVelocity(_velocity);
    } else {
        engine::Log::Warning("[Projectile] \"{0}\" has no rigidbody; it cannot fly", Owner().Name());
    }
    // Assigning keeps the buffer's storage from one flight to the next.
    _ignoreColliders.assign(ignore.begin(), ignore.end());
    OnProjectileHit = std::move(onHit);
}

bool Projectile::IsIgnored(const engine::Collider& other) const {
    return std::any_of(_ignoreColliders.begin(), _ignoreColliders.end(),
                       [&other](const engine::Ref<engine::Collider>& each) { return each.Get() == &other; });
}

void Projectile::OnTriggerEnter(engine::Collider& other) {
    // Several contacts can arrive in one step; the first one that is not ignored ends the flight.
    if (_landed || IsIgnored(other)) return;
    engine::Rigidbody* target = other.AttachedRigidbody();
    Hitbox* zone = nullptr;
    // Anything else, such as a wall, leaves `zone` null: the bullet goes without callback or
    // effect.
    if (target != nullptr && target->Owner().Layer() == Hitbox::HitboxLayer)
        zone = target->Owner().GetComponent<Hitbox>();
    if (zone != nullptr) {
        const engine::Vector3 position = GetTransform().Position();
        engine::Rigidbody* body = Body();
        const engine::Vector3 velocity =
            body != nullptr && !body->IsKinematic() ? body->Velocity() : _velocity;
        if (zone->IsEnabled()) {
            zone->Hit(HitData(position, _damage, engine::Magnitude(velocity)));
        } else {
            // A limp body: the bullet's momentum over one step, at the point it struck.
            const float step = static_cast<float>(GetWorld().GetTime().PhysicsStepLength());
            // Force times step gives the push: 20 / 0.02 = 1000 for 0.02 s is an impulse of 20.
            target->AddForceAtPosition(velocity / step, position);
        }
        if (OnProjectileHit) OnProjectileHit();
        if (_hitFx) {
            if (Pool* pool = GetPool()) pool->Create(*_hitFx, position, engine::IDENTITY_ROTATION);
        }
    }
    Destruction();
}

void Projectile::Destruction() {
    if (_landed) return;
    // Set before the hand-back, so a repeated call cannot return the same bullet twice. Without a
    // pool the bullet stays in the scene and ignores further contacts.
    _landed = true;
    Pool* pool = GetPool();
    if (pool == nullptr) {
        engine::Log::Warning("[Projectile] \"{0}\": no pool in the scene to hand the bullet back to",
                             Owner().Name());
        return;
    }
    pool->Remove(Owner());
}

}  // namespace freefall
