#pragma once
// A pooled bullet flying on physics: a dynamic body is launched at its speed, a kinematic
// one (cheaper: no solver, no write-back) is moved along by the bullet each physics step.
// At its first contact with a collider it is not
// told to ignore, it damages an enabled hit zone or pushes a limp body, and goes back to
// the pool: once, however many colliders it touches in the same physics step.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace freefall {

class Pool;

class Projectile : public engine::Component {
public:
    using Callback = std::function<void()>;

    Projectile() = default;
    // Copies authored fields only: a copy starts unlaunched.
    Projectile(const Projectile& other);

    // Authored.
    float _initialSpeed = 10.0f;              // units per second
    engine::Ref<engine::SceneObject> _hitFx;  // optional effect template

    // Sets the damage, flies forward at _initialSpeed, and keeps the colliders to pass
    // through (copied into a buffer the projectile reuses, so a gun gone mid-flight
    // leaves nothing dangling) and the callback to call on a hit, replacing an earlier one.
    void Launch(float damage, const std::vector<engine::Ref<engine::Collider>>& ignore, Callback onHit);
    // Back to the pool, once per flight.
    void Destruction();

    float GetDamage() const { return _damage; }
    bool HasLanded() const { return _landed; }
    engine::Rigidbody* Body();

protected:
    void OnEnable() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool IsIgnored(const engine::Collider& other) const;
    Pool* GetPool();

    engine::Ref<engine::Rigidbody> _rigidbody;
    float _damage = 1.0f;
    engine::Vector3 _velocity{0.0f};
    std::vector<engine::Ref<engine::Collider>> _ignoreColliders;
    Callback OnProjectileHit;
    engine::Ref<Pool> m_pool;
    // Set by the first counted contact; cleared on activation.
    bool _landed = false;
};

}  // namespace freefall
