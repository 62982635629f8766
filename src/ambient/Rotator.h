#pragma once
// Spins its object about one of its own axes at a set number of turns per second,
// one turn increment per physics step.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace freefall {

class Rotator : public engine::Component {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float _speed = 1.0f;  // turns per second
    Axis _aroundAxis = Axis::Z;
    bool _playWhenActivated = false;

    // Restarts the spin.
    void Play();
    void Stop();
    void SetSpeed(float speed) { _speed = speed; }
    bool IsSpinning() const { return _spin.IsRunning(); }

    // The object's own x, y or z axis, in its local space.
    static engine::Vector3 LocalAxis(Axis axis);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task Spin();

    engine::TaskHandle _spin;
};

}  // namespace freefall
