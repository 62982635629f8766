/*
 * Moves an object by pointer input within clamped bounds and tilts _rotationTransform by the
 * resulting speed. InputChanged collects movement as it arrives, and OnPhysicsStep pays it out at
 * the pointer's own speed and measures _velocity from the distance really covered. The end of
 * input starts the Gravity task, which coasts on from that velocity; disabling starts Backing,
 * which returns the object to its local origin. Both tasks share _graviter, so starting one stops
 * the other.
 */
#include "player/Move.h"

#include <limits>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Liveness.h"
#include "foundation/TimeTolerance.h"
#include "input/World.h"

namespace freefall {

using engine::Vector3;

namespace {
constexpr float STEP = static_cast<float>(engine::Time::PHYSICS_STEP);
constexpr float AT_ONCE = std::numeric_limits<float>::infinity();
}  // namespace

void Move::SetIsEnabled(bool enabled) {
    // Repeats end here, so Subscribe does not run twice in a row for one Unsubscribe.
    if (enabled == _isEnabled) return;
    _isEnabled = enabled;
    SetInputMove(Vector3(0.0f));
    if (enabled) {
        Subscribe();
        // Without this the first step would take the whole distance moved while disabled for one
        // step's speed.
        if (engine::Transform* moved = MovedTransform()) _lastPosition = moved->LocalPosition();
    } else {
        BackToOrgin();
        Unsubscribe();
        // OnPhysicsStep goes on calling ApplyRotation while disabled, so zero velocity lets the
        // tilt ease back to level.
        _velocity = Vector3(0.0f);
    }
}

void Move::SetInputMove(const Vector3& movement) {
    _inputMove = movement;
    _pendingMove = movement;
    // Infinite speed makes the next TakeStepMove hand over the whole movement, and a zero movement
    // discards what was still pending.
    _pendingSpeed = AT_ONCE;
}

void Move::OnDisable() {
    // Tasks end with the object; a glide cut short must not keep the finger out.
    _isGraviting = false;
}

void Move::OnPhysicsStep() {
    if (_isEnabled) {
        engine::Transform* moved = MovedTransform();
        // What the finger did before lifting still lands during the glide that follows.
        const Vector3 offset = TakeStepMove(STEP) * _sensitivity;
        if (moved != nullptr) {
            Displace(*moved, Vector3(offset.x, 0.0f, offset.z));
            const Vector3 position = moved->LocalPosition();
            // Measured after clamping, so pushing against a bound gives no speed, and with it no
            // tilt or glide that way. Moving 0.1 in a 0.02 s step gives 5 per second.
            _velocity = (position - _lastPosition) / STEP;
            _lastPosition = position;
        }
    }
    ApplyRotation();
}

void Move::InputChanged(Vector3 movement) {
    _inputMove = movement;
    _pendingMove += movement;
    const float frame = static_cast<float>(GetWorld().GetTime().DeltaTime());
    const float length = engine::Magnitude(movement);
    // Spreads a slow frame's movement over several physics steps: 0.3 in a 0.1 s frame is a speed
    // of 3, paid out as 0.06 per 0.02 s step. With no movement or no frame time there is no speed
    // to derive, so whatever is pending goes out in one step.
    _pendingSpeed = length > 0.0f && frame > 0.0f ? length / frame : AT_ONCE;
}

void Move::ReleaseGravity() {
    StopTask(_graviter);
    _isGraviting = false;
}

void Move::ApplyGavity() {
    StopTask(_graviter);
    _isGraviting = true;
    _graviter = StartTask(Gravity(_velocity));
    // If the task did not start, its last line cannot clear the flag, so it is cleared here.
    if (!_graviter.IsRunning()) _isGraviting = false;
}

void Move::BackToOrgin() {
    _isGraviting = false;
    StopTask(_graviter);
    if (!Owner().IsRunning()) {
        // Nothing steps an inactive object; it is centred when it is seen again.
        if (engine::Transform* moved = MovedTransform()) moved->SetLocalPosition(Vector3(0.0f));
        return;
    }
    _graviter = StartTask(Backing());
}

void Move::Subscribe() {
    if (!VelmoraTools::IsAlive(m_world.Get())) m_world = InputUtils::World::Instance();
    InputUtils::World* world = m_world.Get();
    if (!VelmoraTools::IsAlive(world)) {
        engine::Log::Warning("[Move] No world pointer to steer with; the finger is not followed");
        return;
    }
    world->OnInputChanged.Add(this, &Move::InputChanged);
    world->OnStartInput.Add(this, &Move::ReleaseGravity);
    world->OnEndInput.Add(this, &Move::ApplyGavity);
}

void Move::Unsubscribe() {
    // Uses the pointer Subscribe kept instead of looking the instance up again, so the handlers
    // come off the world they were added to.
    InputUtils::World* world = m_world.Get();
    if (world == nullptr) return;
    world->OnInputChanged.Remove(this, &Move::InputChanged);
    world->OnStartInput.Remove(this, &Move::ReleaseGravity);
    world->OnEndInput.Remove(this, &Move::ApplyGavity);
}

Vector3 Move::TakeStepMove(float step) {
    const float left = engine::Magnitude(_pendingMove);
    const float reach = _pendingSpeed * step;
    if (left <= reach) {
        const Vector3 all = _pendingMove;
        _pendingMove = Vector3(0.0f);
        return all;
    }
    // Here the length left is greater than reach, so the division cannot be by zero. The remainder
    // stays pending for later steps.
    const Vector3 part = _pendingMove * (reach / left);
    _pendingMove -= part;
    return part;
}

void Move::Displace(engine::Transform& moved, const Vector3& offset) {
    Vector3 position = moved.LocalPosition();
    position.x = engine::Clamp(position.x + offset.x, _clampX.x, _clampX.y);
    position.y += offset.y;
    // _clampY bounds local z, not y; y is not clamped at all.
    position.z = engine::Clamp(position.z + offset.z, _clampY.x, _clampY.y);
    moved.SetLocalPosition(position);
}

void Move::ApplyRotation() {
    // Each call closes _dynamicPercent of the gap to the target share, where 0.5 is level. The
    // ends are swapped for x, so positive x speed tilts by a negative angle. At full positive x
    // speed with _dynamicPercent 0.1 and _maxAngle 30, the share goes from 0.5 to 0.45, which is
    // -3 degrees.
    _anglePercents.x = engine::Lerp(
        _anglePercents.x, engine::InverseLerp(MAX_VELOCITY_X, -MAX_VELOCITY_X, _velocity.x), _dynamicPercent);
    const float aboutForward = engine::Lerp(-_maxAngle, _maxAngle, _anglePercents.x);
    _anglePercents.y = engine::Lerp(
        _anglePercents.y, engine::InverseLerp(-MAX_VELOCITY_Z, MAX_VELOCITY_Z, _velocity.z), _dynamicPercent);
    const float aboutRight = engine::Lerp(-_maxAngle, _maxAngle, _anglePercents.y);
    engine::SceneObject* rotated = _rotationTransform.Get();
    if (rotated == nullptr) return;
    // Built from the parent's axes, so the tilt depends on the speed alone and not on
    // the tilt before it.
    rotated->GetTransform().SetLocalRotation(engine::AngleAxis(aboutForward, engine::Vec3::Forward) *
                                             engine::AngleAxis(aboutRight, engine::Vec3::Right));
}

engine::Transform* Move::MovedTransform() const {
    engine::SceneObject* moved = _moveTransform.Get();
    return moved != nullptr ? &moved->GetTransform() : nullptr;
}

double Move::Now() const {
    // Glide and return advance with the physics steps, so they keep the physics clock.
    return GetWorld().GetTime().PhysicsTime();
}

// The glide's clock starts at the step that measured `startVelocity`.
engine::Task Move::Gravity(Vector3 startVelocity) {
    const double start = Now();
    for (;;) {
        co_await engine::NextPhysicsStep();
        const double elapsed = Now() - start;
        if (VelmoraTools::TimeReached(elapsed, GRAVITY_TIME)) break;
        // The curve is read at four times the elapsed seconds, so its 0 to 1 span lasts 0.25 s.
        // Clamping keeps an overshooting curve from reversing the glide or speeding it up.
        const float eased = engine::Clamp01(_gravityCurve.Evaluate(static_cast<float>(elapsed) * 4.0f));
        const Vector3 velocity = engine::Lerp(startVelocity, Vector3(0.0f), eased);
        if (engine::Transform* moved = MovedTransform()) Displace(*moved, velocity * STEP);
        ApplyRotation();
    }
    _isGraviting = false;
}

engine::Task Move::Backing() {
    const double start = Now();
    engine::Transform* moved = MovedTransform();
    const Vector3 from = moved != nullptr ? moved->LocalPosition() : Vector3(0.0f);
    for (;;) {
        co_await engine::NextPhysicsStep();
        // Fetched again after each wait, since the object may have gone in the meantime.
        moved = MovedTransform();
        if (moved == nullptr) co_return;
        const double elapsed = Now() - start;
        if (VelmoraTools::TimeReached(elapsed, BACKING_TIME)) break;
        // Read at double time, so the curve's 0 to 1 span lasts 0.5 s.
        const float eased = engine::Clamp01(_backingCurve.Evaluate(static_cast<float>(elapsed) * 2.0f));
        moved->SetLocalPosition(engine::Lerp(from, Vector3(0.0f), eased));
    }
    // Lands exactly on the origin, whatever value the curve ended on.
    moved->SetLocalPosition(Vector3(0.0f));
}

}  // namespace freefall
