#pragma once
// The skydiving character. A state machine that the level run drives between free fall
// and aiming: it moves the body between its two authored stances (face-down to fall,
// face-up to shoot), lets the body drift a little while aiming, switches the steering,
// the reticle and the gun on and off, and holds the health. At 0 health the player dies
// exactly once and raises OnDeath.
#include <cstdint>
#include <functional>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "player/HitData.h"

namespace engine {
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace freefall {

class Aim;
class Hitboxes;
class Move;
class PlayerAnimatorController;
class Shoot;

class Player : public engine::Component {
public:
    // Stored as 32-bit integers. Nothing enters Intro or Outro.
    enum class EState : int32_t {
        Init = 0,
        Intro = 1,
        FreeFall = 2,
        Aiming = 3,
        Outro = 4,
        Dead = 5,
        LookUp = 6,
        LookDown = 7,
        Parachute = 8,
    };

    static constexpr float STANCE_CHANGE_TIME = 0.5f;
    static constexpr float MAX_HEALTH = 100.0f;
    static constexpr const char* TARGET_TRANSFORM_NAME = "TargetTransform";

    Player() = default;
    // Copies authored fields only: the copy starts in Init, at full health, with no listeners.
    Player(const Player& other);

    // Authored.
    engine::Ref<freefall::Aim> _aim;
    engine::Ref<PlayerAnimatorController> _animatorController;
    engine::Ref<Shoot> _shoot;
    engine::Ref<Hitboxes> _hitboxes;
    engine::Vector3 _moveNoiseFactor{0.0f};          // largest drift offset per axis
    engine::Vector2 _moveNoiseDurationBounds{0.0f};  // min, max seconds of one drift segment
    engine::AnimationCurve _moveNoiseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::SceneObject> _moveNoiseTransform;    // carries the drift in its local position
    engine::Ref<engine::SceneObject> _shootTransformRef;     // the face-up stance
    engine::Ref<engine::SceneObject> _freefallTransformRef;  // the face-down stance
    engine::AnimationCurve _stanceCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _maxHealth = MAX_HEALTH;

    // Raised once, at death.
    engine::Event<> OnDeath;
    // Raised after every change of state, with the state entered.
    engine::Event<EState> OnStateChanged;

    // The only way to change state; the current state again is ignored.
    void SetState(EState state);
    EState State() const { return _state; }
    // Subscribed to the hitboxes' OnHit. Hits after death lower nothing but health.
    // Once the ending has begun (immune) hits change nothing.
    void Hit(const HitData& hitData);
    // Moves TargetTransform to the reticle's TargetPoint; the gun calls it before each shot.
    void RefreshTarget();
    // No damage is taken while immune: the level run sets it when the attempt is won.
    bool IsImmune() const { return _isImmune; }
    void SetImmune(bool immune) { _isImmune = immune; }

    freefall::Aim* Aim() const;
    PlayerAnimatorController* AnimatorController() const;
    freefall::Shoot* Gun() const;
    Hitboxes* HitZones() const;
    // The reticle's TargetPoint.
    engine::Vector3 AimTargetPosition() const;
    // An empty child named "TargetTransform", made on first use.
    engine::SceneObject& TargetTransform();
    // World position of TargetTransform.
    engine::Vector3 TargetPoint();
    // The point enemies home in on and strike: one unit above the player.
    engine::Vector3 MidPosition() const;
    bool IsMoveNoising() const { return _isMoveNoising; }
    float Health() const { return _health; }
    bool IsDead() const { return _isDead; }
    // The steering, refetched when the cached one is gone.
    freefall::Move* Move();
    // A stance move is running.
    bool IsChangingStance() const { return _positioner.IsRunning(); }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void LeaveState(EState state);
    void EnterState(EState state);
    void NewTarget(engine::Vector3 position);
    void LostTarget();
    void ActivateMove();
    void SetSteering(bool enabled);
    void StartStanceMove(engine::SceneObject* reference, std::function<void()> onEnd);
    engine::Task MovingToStance(engine::Ref<engine::SceneObject> reference, std::function<void()> onEnd);
    void StartMoveNoise();
    engine::Task MoveNoising();
    engine::Task EndingMoveNoise();
    engine::Rigidbody* RigidBody();
    float Now() const;

    EState _state = EState::Init;
    float _health = MAX_HEALTH;
    engine::Ref<engine::SceneObject> m_targetTransform;
    engine::Ref<freefall::Move> m_move;
    engine::Ref<engine::Rigidbody> m_rigidBody;
    engine::TaskHandle _moveNoiser;
    engine::TaskHandle _moveNoiseEnder;
    engine::TaskHandle _positioner;
    bool _isMoveNoising = false;
    bool _isDead = false;
    bool _isImmune = false;
    bool _subscribedToAim = false;
    bool _subscribedToHitboxes = false;
};

}  // namespace freefall
