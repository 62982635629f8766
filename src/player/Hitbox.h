#pragma once
// One hit zone of a body (head, torso, a limb) on the object of its collider. It
// turns incoming hits into HitData for its listeners, doubles damage on a critical
// zone, and deals itself a fatal hit when its trigger touches an obstacle plane.
// An enabled zone's collider is a trigger; a disabled one is solid, so a dead body's
// limbs collide physically.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "player/HitData.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace freefall {

class Pool;

class Hitbox : public engine::Component {
public:
    // The physics layer of every hit zone: aiming and projectiles recognise targets by it.
    static inline int HitboxLayer = 8;

    // Doubles the damage on a critical zone (of its own copy: the caller's record stays
    // as it was) and raises OnHit. Callers check IsEnabled first.
    void Hit(const HitData& hitData);

    // Named apart from Component::SetEnabled, which switches the component itself.
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled);

    // The zone's collider, looked up on first use (null, and logged once, when missing).
    engine::Collider* ZoneCollider();

    engine::Event<const HitData&> OnHit;
    bool IgnoreObstacle = false;

    // Authored.
    bool _isCritical = false;
    engine::Ref<engine::SceneObject> _criticalFx;  // optional effect template
    engine::Ref<engine::SceneObject> _fxRef;       // where the effect appears (else the zone itself)

protected:
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void SpawnCriticalFx();

    engine::Ref<engine::Collider> _collider;
    bool _colliderLookedUp = false;
    engine::Ref<Pool> m_pool;
    bool _isEnabled = true;
};

}  // namespace freefall
