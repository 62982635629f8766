#pragma once
// Shuttles its object between its home place and a shifted place, and/or swings a child
// between two angles, with waits in between. Strokes advance once per physics step; a
// stop request takes effect at the task's next check, never mid-stroke.
#include "ambient/Rotator.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Task.h"

namespace freefall {

class MoverCycle : public engine::Component {
public:
    // Movement.
    bool _useMove = true;
    float _startDelay = 0.0f;
    float _waitTime = 0.0f;
    float _moveDuration = 1.0f;
    float _altMoveDuration = 1.0f;
    engine::Vector3 _shift{0.0f};  // the shifted place, relative to home, in the parent's space
    engine::AnimationCurve _moveCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // Rotation of a child.
    bool _useRotation = false;
    bool _backAndForth = true;
    engine::Ref<engine::SceneObject> _rotationTransform;
    float _rotateStartDelay = 0.0f;
    float _rotateWaitTime = 0.0f;
    float _rotateDuration = 1.0f;
    float _altRotateDuration = 1.0f;
    float _targetAngle = 180.0f;  // degrees
    Rotator::Axis _axis = Rotator::Axis::Z;
    engine::AnimationCurve _rotationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // Start the task unless it runs; a pending stop of a running task is called off.
    void Move();
    void Rotate();
    void StopMove() { _isMoving = false; }
    void StopAll() {
        _isMoving = false;
        _isRotating = false;
    }
    // A running stroke picks the change up at its next step.
    void SetAltDuration() { _isAltDuration = true; }
    void SetOriginalDuration() { _isAltDuration = false; }
    void InitializeRotation();

    bool IsMoving() const { return _isMoving; }
    bool IsRotating() const { return _isRotating; }
    bool Shifted() const { return _shifted; }
    bool RotateShifted() const { return _rotateShifted; }
    const engine::Vector3& OriginalPosition() const { return _originalPosition; }
    const engine::Vector3& OriginalEuler() const { return _originalEuler; }
    const engine::Vector3& TargetEuler() const { return _targetEuler; }

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    engine::Task MoveRoutine();
    engine::Task RotateRoutine();
    float MoveDuration() const { return _isAltDuration ? _altMoveDuration : _moveDuration; }
    float RotateDuration() const { return _isAltDuration ? _altRotateDuration : _rotateDuration; }

    bool _isMoving = false;
    bool _isRotating = false;
    bool _shifted = false;
    bool _rotateShifted = false;
    bool _isAltDuration = false;
    engine::Vector3 _originalPosition{0.0f};
    engine::Vector3 _originalEuler{0.0f};
    engine::Vector3 _targetEuler{0.0f};
    engine::TaskHandle _moveTask;
    engine::TaskHandle _rotateTask;
};

}  // namespace freefall
