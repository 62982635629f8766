#pragma once
// A skydiving attacker of a shoot phase, made from the pool. From each activation it
// grows in from nothing and homes in on the player, striking once if it gets within
// reach. Shots reach it through its hitboxes; at 0 health it dies: limp, flung aside,
// counted as a kill, and handed back to the pool once no camera sees it.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "player/HitData.h"

namespace engine {
class Renderer;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace freefall {

class EnemyAnimatorController;
class Hitboxes;
class Player;
class Pool;

class Enemy : public engine::Component {
public:
    static constexpr float SCALE_OUT_DELAY = 5.0f;         // seconds after death before it may vanish
    static constexpr float VISIBLE_MAX_DISTANCE = 200.0f;  // from the main camera
    static constexpr float ATTACK_RANGE = 1.0f;
    static constexpr float ATTACK_DAMAGE = 100.0f;
    static constexpr float VANISH_LOOK_INTERVAL = 1.0f;
    static constexpr float VANISH_SECOND_WAIT = 3.0f;

    Enemy() = default;
    // Copies authored fields only.
    Enemy(const Enemy& other);

    // Authored.
    engine::Vector2 _gravityForceBounds{0.0f};  // range of the homing speed, units per second
    engine::Ref<Hitboxes> _hitboxes;
    float _maxHealth = 100.0f;
    engine::Ref<engine::SceneObject> _scaleTransform;  // carries the visual
    engine::AnimationCurve _scaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float SCALE_IN_TIME = 2.5f;
    engine::Ref<engine::Renderer> _visibilityRenderer;
    engine::Ref<EnemyAnimatorController> _animatorController;

    engine::Event<Enemy&> OnDeath;
    // Just before the enemy hands itself back to the pool.
    engine::Event<Enemy&> OnDestruction;

    // Subscribed to the hitboxes' OnHit while active.
    void Hit(const HitData& hitData);
    void Die();
    // A random unit vector plus 1 to 2 units along world +x.
    static engine::Vector3 GetDeadForce();
    // Straight back to the pool, alive or dead: tasks stopped, OnDeath listeners dropped.
    void ForceDestruction();
    void Pause();
    void Resume();

    bool IsDead() const { return _isDead; }
    float Health() const { return _health; }
    bool IsPaused() const { return _isPaused; }
    bool HasAttacked() const { return _hasAttacked; }
    float GravityForce() const { return _gravityForce; }
    const HitData& LastHit() const { return _hitData; }
    // One unit above the root.
    engine::Vector3 MidPosition() const;
    // On screen for some camera and within VISIBLE_MAX_DISTANCE of the main camera.
    bool IsVisible();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    engine::Task ScalingIn();
    engine::Task Vanishing();
    void ReturnToPool();
    Player* GetPlayer();
    engine::Rigidbody* Body();
    engine::SceneObject* MainCamTransform();
    Pool* GetPool();

    float _gravityForce = 1.0f;
    float _health = 100.0f;
    bool _isDead = false;
    bool _isPaused = false;
    bool _hasAttacked = false;
    bool _subscribedToHitboxes = false;
    // Set when the enemy is handed back, so it goes once per life.
    bool _returned = false;
    HitData _hitData;
    engine::Ref<Player> _player;
    engine::Ref<engine::Rigidbody> _body;
    engine::Ref<engine::SceneObject> _mainCamTransform;
    engine::Ref<Pool> m_pool;
    engine::TaskHandle _scaler;
    engine::TaskHandle _vanisher;
};

}  // namespace freefall
