#pragma once
// The player's gun. While the reticle holds a target its firing task fires at the
// weapon's rate: a pooled projectile from the muzzle towards the player's target point,
// the case and muzzle-flash effects, the shot animation and a medium haptic pulse.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "player/Weapon.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace freefall {

class Player;
class PlayerAnimatorController;
class Pool;

class Shoot : public engine::Component {
public:
    static constexpr float INIT_SHOOT_DELAY = 0.15f;

    Shoot() = default;
    // Copies authored fields only: the copy is idle and has never fired.
    Shoot(const Shoot& other);

    // Authored.
    engine::Ref<Player> _player;
    engine::Ref<PlayerAnimatorController> _animatorController;
    std::shared_ptr<Weapon> _weapon;
    engine::Ref<engine::SceneObject> _cannonMouth;                // the muzzle: origin of every shot
    std::vector<engine::Ref<engine::Collider>> _ignoreColliders;  // handed to every projectile
    engine::Ref<engine::SceneObject> _bulletCaseFxTemplate;
    engine::Ref<engine::SceneObject> _bulletCaseFxTransform;
    engine::Ref<engine::SceneObject> _muzzleFlashFxTemplate;
    engine::Ref<engine::SceneObject> _muzzleFlashFxTransform;

    // Restarts the firing task: the first shot after INIT_SHOOT_DELAY at the earliest,
    // then one per FireDelay, each at the end of a frame.
    void StartShooting();
    void StopShooting();
    bool IsShooting() const { return _isShooting; }
    void SetIsShooting(bool shooting) { _isShooting = shooting; }
    // Game clock of the last shot; survives stops, so regaining a target never fires faster.
    float LastShotAt() const { return _lastShotAt; }
    const Weapon* GetWeapon() const { return _weapon.get(); }

    // Raised for every shot fired, and for every projectile of this gun that lands.
    engine::Event<> OnShot;
    engine::Event<> OnProjectileHit;

protected:
    void OnDisable() override;

private:
    engine::Task Shooting();
    void ShootNow();
    // A projectile of this gun landed: the reticle's hit marker.
    void OnHit();
    void SpawnFx(Pool& pool, engine::SceneObject* fxTemplate, engine::SceneObject* placement);
    Pool* GetPool();
    float Now() const;

    engine::Ref<Pool> m_pool;
    engine::TaskHandle _shooter;
    bool _isShooting = false;
    float _lastShotAt = 0.0f;
    bool _warnedIncomplete = false;
};

}  // namespace freefall
