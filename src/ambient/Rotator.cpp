/*
 * Runs the spin as one looping task held in _spin: Play replaces it, Stop and disabling end it,
 * and enabling starts it only when _playWhenActivated is set.
 */
#include "ambient/Rotator.h"

#include "engine/World.h"

namespace freefall {

engine::Vector3 Rotator::LocalAxis(Axis axis) {
    switch (axis) {
        case Axis::X:
            return engine::Vec3::Right;
        case Axis::Y:
            return engine::Vec3::Up;
        case Axis::Z:
            break;
    }
    return engine::Vec3::Forward;
}

void Rotator::Play() {
    StopTask(_spin);
    _spin = StartTask(Spin());
}

void Rotator::Stop() {
    StopTask(_spin);
}

void Rotator::OnEnable() {
    if (_playWhenActivated) Play();
}

void Rotator::OnDisable() {
    Stop();
}

engine::Task Rotator::Spin() {
    const engine::Time& time = GetWorld().GetTime();
    for (;;) {
        co_await engine::NextPhysicsStep();
        // The speed is read again at each step, so SetSpeed acts mid-spin: 0.5 turns per second
        // with a 0.02 s step gives 3.6 degrees.
        const float degrees = _speed * 360.0f * static_cast<float>(time.PhysicsStepLength());
        GetTransform().Rotate(LocalAxis(_aroundAxis) * degrees, engine::Transform::Space::Self);
    }
}

}  // namespace freefall
