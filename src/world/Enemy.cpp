/*
 * Runs one pooled enemy through life after life. OnEnable resets the state and starts the grow-in,
 * OnPhysicsStep steers toward the player and strikes, and Hit leads to Die at 0 health. Die hands
 * the body over to physics, and Vanishing later gives the enemy back through ReturnToPool;
 * ForceDestruction takes a shortcut to the same place. _isDead and _returned make death and return
 * happen once per life, until OnEnable clears them.
 */
#include "world/Enemy.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"
#include "player/Hitboxes.h"
#include "player/Player.h"
#include "world/EnemyAnimatorController.h"

namespace freefall {

Enemy::Enemy(const Enemy& other)
    : engine::Component(other),
      _gravityForceBounds(other._gravityForceBounds),
      _hitboxes(other._hitboxes),
      _maxHealth(other._maxHealth),
      _scaleTransform(other._scaleTransform),
      _scaleCurve(other._scaleCurve),
      SCALE_IN_TIME(other.SCALE_IN_TIME),
      _visibilityRenderer(other._visibilityRenderer),
      _animatorController(other._animatorController) {}

void Enemy::OnEnable() {
    _health = _maxHealth;
    if (Hitboxes* hitboxes = _hitboxes.Get()) {
        // The flag keeps Hit from being added twice, which would count each shot double.
        if (!_subscribedToHitboxes) {
            hitboxes->OnHit.Add(this, &Enemy::Hit);
            _subscribedToHitboxes = true;
        }
        hitboxes->SetIsEnabled(true);
    }
    _gravityForce = engine::Random::Shared().Range(_gravityForceBounds.x, _gravityForceBounds.y);
    if (engine::Rigidbody* body = Body()) {
        // Homing moves the body by position, so physics must not push it; Die makes it dynamic
        // again. The velocities may be left over from the last life's fling.
        body->SetKinematic(true);
        body->SetVelocity(engine::Vec3::Zero);
        body->SetAngularVelocity(engine::Vec3::Zero);
    }
    _isDead = false;
    _isPaused = false;
    _hasAttacked = false;
    _returned = false;
    _hitData = HitData();
    StopTask(_scaler);
    _scaler = StartTask(ScalingIn());
}

void Enemy::OnDisable() {
    // Nothing of this life may act on the next one: the grow-in, the vanishing and any other task end here.
    StopAllTasks();
    _scaler.Reset();
    _vanisher.Reset();
    if (_subscribedToHitboxes) {
        if (Hitboxes* hitboxes = _hitboxes.Get()) hitboxes->OnHit.Remove(this, &Enemy::Hit);
        _subscribedToHitboxes = false;
    }
}

engine::Task Enemy::ScalingIn() {
    engine::SceneObject* visual = _scaleTransform.Get();
    if (visual == nullptr) co_return;
    const engine::Ref<engine::SceneObject> held(visual);
    engine::Transform& transform = visual->GetTransform();
    transform.SetLocalScale(engine::Vec3::Zero);
    const double step = GetWorld().GetTime().PhysicsStepLength();
    if (SCALE_IN_TIME > 0.0f) {
        for (double elapsed = 0.0; elapsed < SCALE_IN_TIME; elapsed += step) {
            const float scale =
                engine::Clamp01(_scaleCurve.Evaluate(static_cast<float>(elapsed / SCALE_IN_TIME)));
            transform.SetLocalScale(engine::Vector3(scale));
            co_await engine::NextPhysicsStep();
            if (!held) co_return;
        }
    }
    // The loop stops short of the full time and the curve need not end at 1, so the full size is
    // set here; with SCALE_IN_TIME at 0 it is set at once.
    transform.SetLocalScale(engine::Vec3::One);
}

void Enemy::OnPhysicsStep() {
    if (_isDead || _isPaused) return;
    Player* player = GetPlayer();
    if (player == nullptr) return;
    const engine::Vector3 target = player->MidPosition();
    engine::Vector3 toPlayer = target - MidPosition();
    // Closer than a unit the approach slows down in proportion.
    if (engine::SqrMagnitude(toPlayer) > 1.0f) toPlayer = engine::Normalized(toPlayer);
    // At speed 10 and a step of 0.02 seconds the enemy covers 0.2 units, or 0.1 from half a unit
    // away.
    const engine::Vector3 move =
        toPlayer * (_gravityForce * static_cast<float>(GetWorld().GetTime().PhysicsStepLength()));
    engine::Rigidbody* body = Body();
    // The transform, not the body: the pool places a copy after the body has woken where the template was.
    const engine::Vector3 position = GetTransform().Position() + move;
    if (body != nullptr) {
        body->MovePosition(position);
    } else {
        GetTransform().SetPosition(position);
    }
    if (_hasAttacked) return;
    // Measured from the new position, since MidPosition reads the transform, which MovePosition
    // may not have changed yet.
    const engine::Vector3 mid = position + engine::Vec3::Up;
    const engine::Vector3 gap = target - mid;
    if (engine::SqrMagnitude(gap) < ATTACK_RANGE * ATTACK_RANGE) {
        _hasAttacked = true;
        const float impulse = body != nullptr ? engine::Magnitude(body->Velocity()) : 0.0f;
        player->Hit(HitData(mid, ATTACK_DAMAGE, impulse));
    }
}

void Enemy::Hit(const HitData& hitData) {
    _hitData = hitData;
    // Clamping makes the exact comparison with 0 hold: with 100 health, two hits of 70 leave 30
    // and then 0, not -40.
    _health = std::max(0.0f, _health - hitData.Damage);
    if (_health == 0.0f && !_isDead) Die();
}

void Enemy::Die() {
    if (_isDead) return;
    _isDead = true;
    if (Hitboxes* hitboxes = _hitboxes.Get()) hitboxes->SetIsEnabled(false);
    if (engine::Rigidbody* body = Body()) {
        // A kinematic body ignores forces, so it must be made dynamic before the push.
        body->SetKinematic(false);
        body->AddForce(GetDeadForce(), engine::ForceMode::VelocityChange);
    }
    if (EnemyAnimatorController* look = _animatorController.Get()) look->Death(_hitData);
    if (LevelInfo* level = LevelInfo::Instance()) {
        ++level->Kills;
    } else {
        engine::Log::Warning("Enemy '{0}': no level to count the kill in", Owner().Name());
    }
    if (IsActiveAndEnabled()) _vanisher = StartTask(Vanishing());
    // Comes last because a listener may ask the level for the next phase, and the kill has to be
    // counted by then.
    OnDeath.Invoke(*this);
}

engine::Vector3 Enemy::GetDeadForce() {
    engine::Random& random = engine::Random::Shared();
    return random.OnUnitSphere() + engine::Vec3::Right * random.Range(1.0f, 2.0f);
}

// The corpse must be found unseen twice, at least 3 seconds apart, so it goes 8 seconds after
// death at the earliest.
engine::Task Enemy::Vanishing() {
    co_await engine::Wait(SCALE_OUT_DELAY);
    while (IsVisible()) co_await engine::Wait(VANISH_LOOK_INTERVAL);
    co_await engine::Wait(VANISH_SECOND_WAIT);
    while (IsVisible()) co_await engine::Wait(VANISH_LOOK_INTERVAL);
    ReturnToPool();
}

void Enemy::ForceDestruction() {
    StopAllTasks();
    _scaler.Reset();
    _vanisher.Reset();
    // Die does not run here, so RemoveEnemy would not take itself off before the enemy's next
    // life.
    OnDeath.Clear();
    ReturnToPool();
}

void Enemy::ReturnToPool() {
    if (_returned) return;
    // Set before the event, so a listener that calls ForceDestruction does not hand the enemy back
    // twice.
    _returned = true;
    OnDestruction.Invoke(*this);
    if (Pool* pool = GetPool()) {
        pool->Remove(Owner());
    } else {
        engine::Log::Error("Enemy '{0}': no pool to go back to; switched off", Owner().Name());
        Owner().SetActive(false);
    }
}

// Pausing stops only the homing and the strike; hits and the grow-in go on.
void Enemy::Pause() {
    if (!_isDead) _isPaused = true;
}

void Enemy::Resume() {
    if (!_isDead) _isPaused = false;
}

engine::Vector3 Enemy::MidPosition() const {
    return GetTransform().Position() + engine::Vec3::Up;
}

// A missing renderer or main camera counts as unseen, so it cannot keep a corpse from going back
// to the pool.
bool Enemy::IsVisible() {
    const engine::Renderer* renderer = _visibilityRenderer.Get();
    if (renderer == nullptr || !renderer->IsVisible()) return false;
    const engine::SceneObject* camera = MainCamTransform();
    if (camera == nullptr) return false;
    const engine::Vector3 gap = camera->GetTransform().Position() - GetTransform().Position();
    return engine::SqrMagnitude(gap) < VISIBLE_MAX_DISTANCE * VISIBLE_MAX_DISTANCE;
}

Player* Enemy::GetPlayer() {
    if (!_player) {
        if (const LevelInfo* level = LevelInfo::Instance()) _player = level->Player();
    }
    return _player.Get();
}

engine::Rigidbody* Enemy::Body() {
    if (!_body) _body = GetComponent<engine::Rigidbody>();
    return _body.Get();
}

// The camera object is kept for as long as it exists, so a change of main camera goes unnoticed
// until the old one is gone.
engine::SceneObject* Enemy::MainCamTransform() {
    if (!_mainCamTransform) {
        if (engine::Camera* camera = engine::Camera::Main()) _mainCamTransform = &camera->Owner();
    }
    return _mainCamTransform.Get();
}

Pool* Enemy::GetPool() {
    if (!m_pool) m_pool = Pool::Instance();
    return m_pool.Get();
}

}  // namespace freefall
