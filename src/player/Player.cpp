/*
 * Runs the player's state machine and the timed motion behind it. SetState leaves the old state,
 * enters the new one and then raises OnStateChanged; for FreeFall and Aiming, LeaveState undoes
 * what EnterState switched on, so the two must change together. Coroutines do the moving on
 * physics steps: the stance move writes this object's own transform, the aiming drift writes the
 * local position of `_moveNoiseTransform`. The reticle's events start and stop the gun, and Hit
 * lowers the health until it forces Dead. OnEnable puts a reused object back to Init without going
 * through SetState.
 */
#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "foundation/Liveness.h"
#include "foundation/TimeTolerance.h"
#include "player/Aim.h"
#include "player/Hitboxes.h"
#include "player/Move.h"
#include "player/PlayerAnimatorController.h"
#include "player/Shoot.h"

namespace freefall {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Normalised linear blend on the short path.
Quaternion Nlerp(const Quaternion& from, Quaternion to, float t) {
    // A quaternion and its negative are the same rotation, but blending towards the one with a
    // negative dot product would turn the long way round.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

// A zero or negative duration counts as finished, which also avoids dividing by zero. The result
// is not capped: 0.3 s of a 0.2 s duration gives 1.5, so a caller that can overrun has to clamp
// it.
float Fraction(double elapsed, float duration) {
    return duration > 0.0f ? static_cast<float>(elapsed) / duration : 1.0f;
}

}  // namespace

// Health is taken from the other player's maximum, not its current value, so copying a wounded
// player gives a full one. Members left out of this list keep their defaults; that includes both
// subscription flags, so the copy makes its own subscriptions.
Player::Player(const Player& other)
    : engine::Component(other),
      _aim(other._aim),
      _animatorController(other._animatorController),
      _shoot(other._shoot),
      _hitboxes(other._hitboxes),
      _moveNoiseFactor(other._moveNoiseFactor),
      _moveNoiseDurationBounds(other._moveNoiseDurationBounds),
      _moveNoiseCurve(other._moveNoiseCurve),
      _moveNoiseTransform(other._moveNoiseTransform),
      _shootTransformRef(other._shootTransformRef),
      _freefallTransformRef(other._freefallTransformRef),
      _stanceCurve(other._stanceCurve),
      _maxHealth(other._maxHealth),
      _health(other._maxHealth) {}

freefall::Aim* Player::Aim() const {
    return _aim.Get();
}
PlayerAnimatorController* Player::AnimatorController() const {
    return _animatorController.Get();
}
freefall::Shoot* Player::Gun() const {
    return _shoot.Get();
}
Hitboxes* Player::HitZones() const {
    return _hitboxes.Get();
}

// Without a reticle this is the world origin, and RefreshTarget then places the target object
// there.
engine::Vector3 Player::AimTargetPosition() const {
    const freefall::Aim* aim = _aim.Get();
    return aim != nullptr ? aim->TargetPoint() : Vector3(0.0f);
}

engine::SceneObject& Player::TargetTransform() {
    // The cached object can be destroyed from outside, so it is checked on every call and made
    // again under this player when it is gone. The returned reference should therefore not be kept
    // across frames.
    if (!VelmoraTools::IsAlive(m_targetTransform.Get()))
        m_targetTransform = &GetWorld().CreateObject(TARGET_TRANSFORM_NAME, &Owner());
    return *m_targetTransform;
}

engine::Vector3 Player::TargetPoint() {
    return TargetTransform().GetTransform().Position();
}

engine::Vector3 Player::MidPosition() const {
    return GetTransform().Position() + Vector3(0.0f, 1.0f, 0.0f);
}

freefall::Move* Player::Move() {
    if (!VelmoraTools::IsAlive(m_move.Get())) m_move = freefall::Move::Instance();
    return m_move.Get();
}

engine::Rigidbody* Player::RigidBody() {
    if (!m_rigidBody) m_rigidBody = GetComponent<engine::Rigidbody>();
    return m_rigidBody.Get();
}

float Player::Now() const {
    return static_cast<float>(GetWorld().GetTime().PhysicsTime());
}

void Player::OnStart() {
    _health = _maxHealth;
    if (Hitboxes* hitboxes = _hitboxes.Get()) {
        // The flag keeps a second OnStart from adding the listener again, which would make one hit
        // count twice.
        if (!_subscribedToHitboxes) hitboxes->OnHit.Add(this, &Player::Hit);
        _subscribedToHitboxes = true;
        hitboxes->SetIsEnabled(true);
        // Obstacles are ignored until FreeFall is entered; EnterState and LeaveState switch this
        // from then on.
        hitboxes->SetIgnoreObstacles(true);
    } else {
        engine::Log::Warning("[Player] \"{0}\" has no hitboxes; nothing can hit it", Owner().Name());
    }
}

void Player::OnEnable() {
    // A player handed out again (from a pool, say) starts a new life: in Init, at full
    // health, carried by its rig again rather than still falling from its last death.
    if (_isDead) {
        // Undoes what entering Dead did to the body. This has to be decided before `_isDead` is
        // cleared below, as that flag is the sole sign that the last life ended in death.
        if (engine::Rigidbody* body = RigidBody()) {
            body->SetKinematic(true);
            body->SetUseGravity(false);
        }
        // The first frame, which armed the zones, does not come again.
        if (Hitboxes* hitboxes = _hitboxes.Get()) {
            hitboxes->SetIsEnabled(true);
            hitboxes->SetIgnoreObstacles(true);
        }
    }
    // Assigned directly rather than through SetState: no leave or enter steps run and
    // OnStateChanged is not raised for this reset.
    _state = EState::Init;
    _isDead = false;
    _isImmune = false;
    _health = _maxHealth;
    if (engine::SceneObject* drifted = _moveNoiseTransform.Get())
        drifted->GetTransform().SetLocalPosition(Vector3(0.0f));
}

void Player::OnDisable() {
    // Tasks end with the object; what they kept running must not look still running.
    _isMoveNoising = false;
}

// `_state` changes between leaving and entering, so code called from EnterState already reads the
// new state. Listeners are told last, once the new state's switches are set.
void Player::SetState(EState state) {
    if (state == _state) return;
    LeaveState(_state);
    _state = state;
    EnterState(state);
    OnStateChanged.Invoke(state);
}

void Player::LeaveState(EState state) {
    switch (state) {
        case EState::FreeFall:
            SetSteering(false);
            if (Hitboxes* hitboxes = _hitboxes.Get()) hitboxes->SetIgnoreObstacles(true);
            break;
        case EState::Aiming: {
            // The drift is stopped before its ending starts, since both write the same local
            // position. IsMoveNoising stays true while the ending runs and turns false when the
            // body is back at rest.
            StopTask(_moveNoiser);
            StopTask(_moveNoiseEnder);
            if (IsActiveAndEnabled()) {
                _moveNoiseEnder = StartTask(EndingMoveNoise());
            } else {
                // An inactive object cannot run the easing task, so the offset is dropped at once.
                if (engine::SceneObject* drifted = _moveNoiseTransform.Get())
                    drifted->GetTransform().SetLocalPosition(Vector3(0.0f));
                _isMoveNoising = false;
            }
            if (freefall::Aim* aim = _aim.Get()) aim->SetIsEnabled(false);
            if (PlayerAnimatorController* animator = _animatorController.Get()) {
                animator->SetAiming(false);
                animator->StopAimAt();
            }
            // The listeners come off after the reticle is switched off, so that an OnEndTargeting
            // raised by switching it off still reaches LostTarget.
            if (freefall::Aim* aim = _aim.Get(); aim != nullptr && _subscribedToAim) {
                aim->OnStartTargeting.Remove(this, &Player::NewTarget);
                aim->OnEndTargeting.Remove(this, &Player::LostTarget);
            }
            _subscribedToAim = false;
            // Switching the reticle off already stops a gun that had a target; one still in
            // its first delay stops too.
            if (freefall::Shoot* gun = _shoot.Get()) gun->StopShooting();
            break;
        }
        default:
            break;
    }
}

void Player::EnterState(EState state) {
    switch (state) {
        case EState::FreeFall:
            // Steering is passed on as the callback, so it comes on when the stance is reached,
            // STANCE_CHANGE_TIME (0.5 s) later, while obstacles count from the moment of entry.
            StartStanceMove(_freefallTransformRef.Get(), [this] { ActivateMove(); });
            if (Hitboxes* hitboxes = _hitboxes.Get()) hitboxes->SetIgnoreObstacles(false);
            break;
        case EState::Aiming: {
            StartMoveNoise();
            freefall::Aim* aim = _aim.Get();
            if (aim != nullptr) aim->SetIsEnabled(true);
            if (PlayerAnimatorController* animator = _animatorController.Get()) {
                animator->SetAiming(true);
                animator->AimAt(aim != nullptr ? &aim->Owner() : nullptr);
            }
            if (aim != nullptr && !_subscribedToAim) {
                aim->OnStartTargeting.Add(this, &Player::NewTarget);
                aim->OnEndTargeting.Add(this, &Player::LostTarget);
                _subscribedToAim = true;
            }
            StartStanceMove(_shootTransformRef.Get(), nullptr);
            break;
        }
        case EState::LookUp:
            SetSteering(false);
            // Starting this move also cancels a free-fall move still under way together with its
            // callback, so steering does not come on later. The same holds for LookDown and
            // Aiming.
            StartStanceMove(_shootTransformRef.Get(), nullptr);
            break;
        case EState::LookDown:
            SetSteering(false);
            StartStanceMove(_freefallTransformRef.Get(), nullptr);
            break;
        case EState::Dead:
            // From here physics carries the body instead of the rig. OnEnable reverses both
            // switches for the next life.
            if (engine::Rigidbody* body = RigidBody()) {
                body->SetKinematic(false);
                body->SetUseGravity(true);
                body->AddForce(Vector3(0.0f, -1.0f, 0.0f), engine::ForceMode::Force);
            }
            engine::Haptics::Failure();
            break;
        case EState::Parachute:
            SetSteering(false);
            if (PlayerAnimatorController* animator = _animatorController.Get()) animator->OpenParachute();
            break;
        default:
            break;
    }
}

void Player::SetSteering(bool enabled) {
    if (freefall::Move* move = Move()) move->SetIsEnabled(enabled);
}

void Player::ActivateMove() {
    SetSteering(true);
}

// Health stops at 0: from 100, two hits of 60 leave 40 and then max(0, -20) = 0, which kills. A
// third hit gets no further than the `_isDead` check, so the death steps run once per life.
void Player::Hit(const HitData& hitData) {
    if (_isImmune) return;
    _health = std::max(0.0f, _health - hitData.Damage);
    if (_health > 0.0f || _isDead) return;
    // Set before SetState, because a listener to the state change could deal another hit and would
    // otherwise start a second death.
    _isDead = true;
    // Leaving the old state comes first, so the aim rigs and the gun are stopped before Death
    // hands the body to the ragdoll.
    SetState(EState::Dead);
    if (Hitboxes* hitboxes = _hitboxes.Get()) hitboxes->SetIsEnabled(false);
    if (PlayerAnimatorController* animator = _animatorController.Get()) animator->Death(hitData);
    OnDeath.Invoke();
}

void Player::RefreshTarget() {
    TargetTransform().GetTransform().SetPosition(AimTargetPosition());
}

void Player::NewTarget(Vector3 position) {
    // The target is placed before the gun starts, so the first shot does not go to where the last
    // target was.
    TargetTransform().GetTransform().SetPosition(position);
    if (freefall::Shoot* gun = _shoot.Get()) gun->StartShooting();
}

void Player::LostTarget() {
    if (freefall::Shoot* gun = _shoot.Get()) {
        gun->StopShooting();
        gun->SetIsShooting(false);
    }
}

// `onEnd` may run before this returns: with no pose the body stays where it is, and on an inactive
// object it jumps straight to the pose. Otherwise a task calls it on arrival. A newer call stops
// the running move, whose `onEnd` is then dropped.
void Player::StartStanceMove(engine::SceneObject* reference, std::function<void()> onEnd) {
    StopTask(_positioner);
    if (reference == nullptr) {
        engine::Log::Warning("[Player] \"{0}\" has no stance pose to move to; the stance is kept",
                             Owner().Name());
        if (onEnd) onEnd();
        return;
    }
    if (!IsActiveAndEnabled()) {
        GetTransform().SetPosition(reference->GetTransform().Position());
        GetTransform().SetRotation(reference->GetTransform().Rotation());
        if (onEnd) onEnd();
        return;
    }
    _positioner = StartTask(MovingToStance(engine::Ref<engine::SceneObject>(reference), std::move(onEnd)));
}

// Start values are kept from the first step while the pose is read afresh on every step, so the
// body also lands correctly on a pose that moves meanwhile. If the pose disappears, the task ends
// where it stands and `onEnd` is not called.
engine::Task Player::MovingToStance(engine::Ref<engine::SceneObject> reference, std::function<void()> onEnd) {
    const double start = Now();
    engine::Transform& transform = GetTransform();
    const Vector3 fromPosition = transform.Position();
    const Quaternion fromRotation = transform.Rotation();
    for (;;) {
        engine::SceneObject* pose = reference.Get();
        if (pose == nullptr) co_return;
        const double elapsed = Now() - start;
        if (VelmoraTools::TimeReached(elapsed, STANCE_CHANGE_TIME)) break;
        // The factor 2 is 1 / STANCE_CHANGE_TIME and must change with it: 0.25 s into the 0.5 s
        // move reads the curve at 0.5.
        const float a = engine::Clamp01(_stanceCurve.Evaluate(static_cast<float>(elapsed) * 2.0f));
        transform.SetPosition(engine::Lerp(fromPosition, pose->GetTransform().Position(), a));
        transform.SetRotation(Nlerp(fromRotation, pose->GetTransform().Rotation(), a));
        co_await engine::NextPhysicsStep();
    }
    engine::SceneObject* pose = reference.Get();
    if (pose == nullptr) co_return;
    // Ends exactly on the pose, even if the curve does not finish at 1.
    transform.SetPosition(pose->GetTransform().Position());
    transform.SetRotation(pose->GetTransform().Rotation());
    if (onEnd) onEnd();
}

void Player::StartMoveNoise() {
    // An ending still running would otherwise pull the new drift back to rest and clear it.
    StopTask(_moveNoiseEnder);
    StopTask(_moveNoiser);
    _isMoveNoising = true;
    if (IsActiveAndEnabled()) _moveNoiser = StartTask(MoveNoising());
}

// Drifts from one random point to the next. Each segment starts at the current offset and picks a
// target within plus or minus `_moveNoiseFactor` per axis, so a factor of 0.2 on X gives -0.2 to
// 0.2, and a zero axis stays still. The smaller bound is used as the minimum whichever way round
// the two were authored.
engine::Task Player::MoveNoising() {
    _isMoveNoising = true;
    engine::Random& random = engine::Random::Shared();
    while (_isMoveNoising) {
        engine::SceneObject* drifted = _moveNoiseTransform.Get();
        if (drifted == nullptr) co_return;
        const Vector3 from = drifted->GetTransform().LocalPosition();
        const float low = std::min(_moveNoiseDurationBounds.x, _moveNoiseDurationBounds.y);
        const float high = std::max(_moveNoiseDurationBounds.x, _moveNoiseDurationBounds.y);
        const float duration = random.Range(low, high);
        const Vector3& f = _moveNoiseFactor;
        const Vector3 target(random.Range(-f.x, f.x), random.Range(-f.y, f.y), random.Range(-f.z, f.z));
        const double start = Now();
        // Every segment lasts at least one physics step, so short bounds never spin in place.
        for (bool waited = false;; waited = true) {
            const double elapsed = Now() - start;
            if (waited && VelmoraTools::TimeReached(elapsed, duration)) break;
            const float eased =
                engine::Clamp01(_moveNoiseCurve.Evaluate(std::min(1.0f, Fraction(elapsed, duration))));
            drifted->GetTransform().SetLocalPosition(engine::Lerp(from, target, eased));
            co_await engine::NextPhysicsStep();
            // `drifted` is a plain pointer held across the wait, and the object may have been
            // destroyed meanwhile, so it is checked before the next use.
            if (!VelmoraTools::IsAlive(drifted)) co_return;
        }
        drifted->GetTransform().SetLocalPosition(target);
    }
}

// Eases the offset back to zero over the shorter of the two duration bounds, using the drift's own
// curve. A bound of 0 skips the loop and sets the rest position at once. Without a drift object
// just the flag is cleared.
engine::Task Player::EndingMoveNoise() {
    engine::SceneObject* drifted = _moveNoiseTransform.Get();
    if (drifted != nullptr) {
        const Vector3 from = drifted->GetTransform().LocalPosition();
        const float duration = std::min(_moveNoiseDurationBounds.x, _moveNoiseDurationBounds.y);
        const double start = Now();
        for (;;) {
            const double elapsed = Now() - start;
            if (VelmoraTools::TimeReached(elapsed, duration)) break;
            const float eased = engine::Clamp01(_moveNoiseCurve.Evaluate(Fraction(elapsed, duration)));
            drifted->GetTransform().SetLocalPosition(engine::Lerp(from, Vector3(0.0f), eased));
            co_await engine::NextPhysicsStep();
            if (!VelmoraTools::IsAlive(drifted)) co_return;
        }
        drifted->GetTransform().SetLocalPosition(Vector3(0.0f));
    }
    _isMoveNoising = false;
}

}  // namespace freefall
