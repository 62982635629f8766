#pragma once
// Sideways steering during free fall. While on, the finger's movement on the world
// pointer's plane moves `_moveTransform` inside an authored box and `_rotationTransform`
// tilts towards the direction of travel. Lifting the finger lets the body glide on for a
// quarter of a second; switching off slides it back to the centre.
//
// Each reported finger movement is applied once, spread over the physics steps at the
// speed the finger moved, so the travel is the same at any frame rate.
#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/SceneSingleton.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace InputUtils {
class World;
}

namespace freefall {

class Move : public SceneSingleton<Move> {
public:
    static constexpr float GRAVITY_TIME = 0.25f;
    static constexpr float BACKING_TIME = 0.5f;
    // The speeds (units per second) that give the full tilt.
    static constexpr float MAX_VELOCITY_X = 1.0f;
    static constexpr float MAX_VELOCITY_Z = 1.0f;

    // Authored. `_clampX` bounds the local X, `_clampY` the local Z of `_moveTransform`.
    engine::Vector2 _clampX{0.0f, 0.0f};
    engine::Vector2 _clampY{0.0f, 0.0f};
    engine::Ref<engine::SceneObject> _moveTransform;
    float _sensitivity = 1.0f;
    engine::AnimationCurve _gravityCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _backingCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::SceneObject> _rotationTransform;
    float _maxAngle = 50.0f;
    float _dynamicPercent = 0.1f;

    bool IsEnabled() const { return _isEnabled; }
    // Setting the current value again does nothing. Switching off always starts the
    // return to the centre.
    void SetIsEnabled(bool enabled);

    // The latest finger movement reported by the world pointer. Setting it replaces the
    // movement still to be applied: the whole of it lands at the next physics step.
    const engine::Vector3& InputMove() const { return _inputMove; }
    void SetInputMove(const engine::Vector3& movement);
    // Measured speed of `_moveTransform` in units per second.
    const engine::Vector3& Velocity() const { return _velocity; }
    void SetVelocity(const engine::Vector3& velocity) { _velocity = velocity; }

    bool IsGraviting() const { return _isGraviting; }
    // A glide or return to the centre is running.
    bool IsMoving() const { return _graviter.IsRunning(); }
    // Smoothed tilt fractions (0.5 is upright) about forward and about right.
    const engine::Vector2& AnglePercents() const { return _anglePercents; }

protected:
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    // World pointer handlers, subscribed while on.
    void InputChanged(engine::Vector3 movement);
    void ReleaseGravity();
    void ApplyGavity();
    void BackToOrgin();

    void Subscribe();
    void Unsubscribe();
    // The part of the pending finger movement that falls in one physics step.
    engine::Vector3 TakeStepMove(float step);
    // Moves sideways by `offset`, kept inside the box; the height changes freely.
    void Displace(engine::Transform& moved, const engine::Vector3& offset);
    void ApplyRotation();
    engine::Transform* MovedTransform() const;
    double Now() const;

    engine::Task Gravity(engine::Vector3 startVelocity);
    engine::Task Backing();

    engine::Ref<InputUtils::World> m_world;
    bool _isEnabled = false;
    engine::Vector3 _inputMove{0.0f};
    engine::Vector3 _velocity{0.0f};
    engine::Vector3 _lastPosition{0.0f};
    // Reported but not yet applied, and the finger's speed while it moves (infinite once
    // it rests: the rest lands at the next step).
    engine::Vector3 _pendingMove{0.0f};
    float _pendingSpeed = 0.0f;
    bool _isGraviting = false;
    engine::TaskHandle _graviter;
    engine::Vector2 _anglePercents{0.5f, 0.5f};
};

}  // namespace freefall
