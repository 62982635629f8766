/*
 * Fires pooled projectiles from a single looping task, which StartShooting launches and
 * StopShooting cancels. Shooting paces the loop by the weapon's delay and the time of the last
 * shot, then calls ShootNow, which aims, launches a bullet, plays the effects and raises OnShot. A
 * landing comes back later through the callback given to the projectile, which reaches OnHit.
 * Clearing _isShooting is a softer stop: the task ends by itself at its next check of the flag.
 */
#include "player/Shoot.h"

#include <limits>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/platform/Haptics.h"
#include "foundation/Liveness.h"
#include "foundation/Pool.h"
#include "foundation/TimeTolerance.h"
#include "player/Aim.h"
#include "player/Player.h"
#include "player/PlayerAnimatorController.h"
#include "player/Projectile.h"

namespace freefall {

// Event subscribers, the cached pool and the firing state are left at their defaults. A new
// authored field must be added to this list by hand, or copies lose it.
Shoot::Shoot(const Shoot& other)
    : engine::Component(other),
      _player(other._player),
      _animatorController(other._animatorController),
      _weapon(other._weapon),
      _cannonMouth(other._cannonMouth),
      _ignoreColliders(other._ignoreColliders),
      _bulletCaseFxTemplate(other._bulletCaseFxTemplate),
      _bulletCaseFxTransform(other._bulletCaseFxTransform),
      _muzzleFlashFxTemplate(other._muzzleFlashFxTemplate),
      _muzzleFlashFxTransform(other._muzzleFlashFxTransform) {}

// Cancelling first keeps at most one firing task per gun, so repeated calls restart the initial
// delay instead of doubling the rate.
void Shoot::StartShooting() {
    StopTask(_shooter);
    if (!IsActiveAndEnabled()) return;
    _shooter = StartTask(Shooting());
}

void Shoot::StopShooting() {
    StopTask(_shooter);
    _isShooting = false;
}

void Shoot::OnDisable() {
    // The firing task ends with the object.
    _isShooting = false;
}

float Shoot::Now() const {
    return static_cast<float>(GetWorld().GetTime().GameTime());
}

// Looks the pool up again when the cached one is no longer alive; the result can still be null,
// which ShootNow checks.
Pool* Shoot::GetPool() {
    if (!VelmoraTools::IsAlive(m_pool.Get())) m_pool = Pool::Instance();
    return m_pool.Get();
}

engine::Task Shoot::Shooting() {
    _isShooting = true;
    co_await engine::Wait(INIT_SHOOT_DELAY);
    // SetIsShooting(false) during the initial wait ends the task here, before a first shot.
    if (!_isShooting) co_return;
    for (;;) {
        // Without a weapon, or with a fire rate of 0, the delay never passes.
        const float delay = _weapon ? _weapon->FireDelay() : std::numeric_limits<float>::infinity();
        // At 4 shots per second the delay is 0.25: with the last shot at 10.0, a check at 10.1
        // waits another frame and one at 10.25 may fire.
        const double sinceLastShot = GetWorld().GetTime().GameTime() - static_cast<double>(_lastShotAt);
        if (!VelmoraTools::TimeReached(sinceLastShot, delay)) {
            co_await engine::NextFrame();
            continue;
        }
        co_await engine::EndOfFrame();
        // Stamped even if ShootNow then skips the shot, so an incomplete gun tries again once per
        // delay, not every frame.
        _lastShotAt = Now();
        ShootNow();
        if (!_isShooting) co_return;
    }
}

void Shoot::ShootNow() {
    Player* player = _player.Get();
    engine::SceneObject* muzzle = _cannonMouth.Get();
    Pool* pool = GetPool();
    if (player == nullptr || muzzle == nullptr || pool == nullptr || !_weapon ||
        _weapon->Projectile() == nullptr) {
        // One warning per gun: the flag is not cleared again, so later skipped shots stay silent.
        if (!_warnedIncomplete)
            engine::Log::Warning(
                "[Shoot] \"{0}\" needs a player, a muzzle, a weapon with a projectile and a pool "
                "to fire; the shot is skipped",
                Owner().Name());
        _warnedIncomplete = true;
        return;
    }
    // Must come before TargetPoint is read, so the shot is aimed at the refreshed target.
    player->RefreshTarget();
    const engine::Vector3 from = muzzle->GetTransform().Position();
    const engine::Vector3 towards = player->TargetPoint() - from;
    // A target exactly at the muzzle gives a zero vector, which has no direction to look along;
    // the muzzle's own rotation is used then.
    const engine::Quaternion rotation = engine::SqrMagnitude(towards) > 0.0f
                                            ? engine::LookRotation(towards)
                                            : muzzle->GetTransform().Rotation();
    if (engine::SceneObject* bullet = pool->Create(*_weapon->Projectile(), from, rotation)) {
        // Damage is per shot, so 100 per second at 4 shots per second launches each bullet with
        // 25.
        if (Projectile* projectile = bullet->GetComponent<Projectile>()) {
            // Held by reference: a gun gone before its bullet lands is simply not told.
            projectile->Launch(_weapon->Damage(), _ignoreColliders, [gun = engine::Ref<Shoot>(this)] {
                if (Shoot* alive = gun.Get()) alive->OnHit();
            });
        } else {
            engine::Log::Warning("[Shoot] the projectile template \"{0}\" has no Projectile",
                                 _weapon->Projectile()->Name());
        }
    }
    SpawnFx(*pool, _bulletCaseFxTemplate.Get(), _bulletCaseFxTransform.Get());
    SpawnFx(*pool, _muzzleFlashFxTemplate.Get(), _muzzleFlashFxTransform.Get());
    if (PlayerAnimatorController* animator = _animatorController.Get()) animator->Shoot();
    engine::Haptics::MediumImpact();
    OnShot.Invoke();
}

// A missing template means no effect; a missing placement falls back to the gun's own transform.
void Shoot::SpawnFx(Pool& pool, engine::SceneObject* fxTemplate, engine::SceneObject* placement) {
    if (fxTemplate == nullptr) return;
    const engine::Transform& at = placement != nullptr ? placement->GetTransform() : GetTransform();
    pool.Create(*fxTemplate, at.Position(), at.Rotation());
}

// Called by a projectile's callback, possibly long after the shot. The event is raised even if the
// player or its aim is gone.
void Shoot::OnHit() {
    if (Player* player = _player.Get()) {
        if (Aim* aim = player->Aim()) aim->Hit();
    }
    OnProjectileHit.Invoke();
}

}  // namespace freefall
