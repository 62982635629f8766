/*
 * Moves this object between two local positions and turns another between two angles, each in its
 * own task advanced by physics steps. Both tasks wait, travel along a curve, land exactly on the
 * end value and wait again. The moving and rotating flags are checked between passes, so clearing
 * one lets the current pass finish first.
 */
#include "ambient/MoverCycle.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace freefall {

void MoverCycle::OnStart() {
    _originalPosition = GetTransform().LocalPosition();
    // Must come before Rotate, whose task reads the angles computed here.
    if (_rotationTransform) InitializeRotation();
    if (_useMove) Move();
    if (_useRotation) Rotate();
}

void MoverCycle::OnDisable() {
    // Deactivation ends the tasks; the flags must say so, or Move() would never start again.
    _isMoving = false;
    _isRotating = false;
}

void MoverCycle::InitializeRotation() {
    if (!_rotationTransform) {
        engine::Log::Warning("MoverCycle on '{0}': no rotation transform to initialise", Owner().Name());
        return;
    }
    _originalEuler = _rotationTransform->GetTransform().LocalEulerAngles();
    _targetEuler = _originalEuler;
    // Only one axis changes: a start of 30 and a target angle of 90 give 120. The numbers
    // themselves are blended, so an angle of 270 turns the long way round.
    _targetEuler[static_cast<int>(_axis)] += _targetAngle;
}

void MoverCycle::Move() {
    _isMoving = true;
    // A second task would fight over the position; if one is still running, setting the flag is
    // enough to keep it going.
    if (!_moveTask.IsRunning()) _moveTask = StartTask(MoveRoutine());
}

void MoverCycle::Rotate() {
    if (!_rotationTransform) {
        engine::Log::Warning("MoverCycle on '{0}': rotation asked for without a rotation transform",
                             Owner().Name());
        return;
    }
    _isRotating = true;
    if (!_rotateTask.IsRunning()) _rotateTask = StartTask(RotateRoutine());
}

engine::Task MoverCycle::MoveRoutine() {
    const double step = GetWorld().GetTime().PhysicsStepLength();
    engine::Transform& transform = GetTransform();
    co_await engine::Wait(_startDelay);
    if (!_isMoving) co_return;
    // Added to the start delay, so a delay of 1 and a wait of 2 put the first move at 3 seconds.
    co_await engine::Wait(_waitTime);
    for (;;) {
        if (!_isMoving) co_return;
        // Worked out anew for each pass from the stored position, so errors do not build up and an
        // edited shift applies from the next pass.
        const engine::Vector3 home = _originalPosition;
        const engine::Vector3 away = _originalPosition + _shift;
        const engine::Vector3 from = _shifted ? away : home;
        const engine::Vector3 to = _shifted ? home : away;
        // With a step of 0.25 and a duration of 1, the curve is read at 0, 0.25, 0.5 and 0.75; the
        // line after the loop sets the end itself. A duration of zero jumps straight there.
        for (double elapsed = 0.0; elapsed < MoveDuration(); elapsed += step) {
            const float a = _moveCurve.Evaluate(static_cast<float>(elapsed / MoveDuration()));
            // Unclamped, so a curve that leaves 0 to 1 overshoots the ends; the rotation clamps
            // its curve instead.
            transform.SetLocalPosition(engine::LerpUnclamped(from, to, a));
            co_await engine::NextPhysicsStep();
        }
        transform.SetLocalPosition(to);
        _shifted = !_shifted;
        if (!_isMoving) co_return;
        co_await engine::Wait(_waitTime);
    }
}

engine::Task MoverCycle::RotateRoutine() {
    const double step = GetWorld().GetTime().PhysicsStepLength();
    co_await engine::Wait(_rotateStartDelay);
    if (!_isRotating) co_return;
    co_await engine::Wait(_rotateWaitTime);
    for (;;) {
        if (!_isRotating || !_rotationTransform) co_return;
        const engine::Vector3 from = _rotateShifted ? _targetEuler : _originalEuler;
        const engine::Vector3 to = _rotateShifted ? _originalEuler : _targetEuler;
        for (double elapsed = 0.0; elapsed < RotateDuration(); elapsed += step) {
            const float a =
                engine::Clamp01(_rotationCurve.Evaluate(static_cast<float>(elapsed / RotateDuration())));
            // Checked again after every wait, since the turned object may be destroyed in the
            // meantime.
            if (!_rotationTransform) co_return;
            _rotationTransform->GetTransform().SetLocalEulerAngles(engine::LerpUnclamped(from, to, a));
            co_await engine::NextPhysicsStep();
        }
        if (!_rotationTransform) co_return;
        _rotationTransform->GetTransform().SetLocalEulerAngles(to);
        // Without back and forth, each pass starts again from the original angle, which looks
        // continuous when the target angle is a full 360.
        if (_backAndForth) _rotateShifted = !_rotateShifted;
        if (!_isRotating) co_return;
        co_await engine::Wait(_rotateWaitTime);
    }
}

}  // namespace freefall
