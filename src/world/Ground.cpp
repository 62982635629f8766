#include "world/Ground.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"

namespace freefall {

Ground::Ground(const Ground& other)
    : engine::Component(other),
      _maxAltitude(other._maxAltitude),
      _maxDuration(other._maxDuration),
      _fakeFog(other._fakeFog),
      _fakeFogBounds(other._fakeFogBounds) {}

void Ground::OnCreate() {
    _startAltitude = Owner().GetTransform().Position().y;
    if (engine::SpriteRenderer* fog = _fakeFog.Get()) {
        _startFogColor = fog->GetColor();
        _startFogColor.a = _fakeFogBounds.x;
        fog->SetColor(_startFogColor);
    }
}

void Ground::OnDisable() {
    // Deactivation ends the task with everything else the object runs.
    _isPlaying = false;
}

void Ground::Play() {
    if (_isPlaying) return;
    _isPlaying = true;
    StopTask(_riser);
    _riser = StartTask(Rising());
}

void Ground::Stop() {
    if (!_isPlaying) return;
    StopTask(_riser);
    _isPlaying = false;
}

engine::Task Ground::Rising() {
    engine::Color endFogColor = _startFogColor;
    endFogColor.a = _fakeFogBounds.y;
    const float step = static_cast<float>(GetWorld().GetTime().PhysicsStepLength());
    engine::Transform& transform = Owner().GetTransform();
    // Only called with a positive duration: a zero one leaves the ground where it is.
    const auto showProgress = [this, &transform, &endFogColor] {
        const float progress = std::clamp(_elapsedTime / _maxDuration, 0.0f, 1.0f);
        engine::Vector3 position = transform.Position();
        position.y = _startAltitude + (_maxAltitude - _startAltitude) * progress;
        transform.SetPosition(position);
        if (engine::SpriteRenderer* fog = _fakeFog.Get())
            fog->SetColor(engine::LerpColor(_startFogColor, endFogColor, progress));
    };
    // Time is added for the physics steps that passed while playing, so a free fall split
    // by shoot phases adds up to the same rise as one in a single go.
    if (_elapsedTime < _maxDuration) showProgress();
    while (_elapsedTime < _maxDuration) {
        co_await engine::NextPhysicsStep();
        _elapsedTime += step;
        showProgress();
    }
    // Done for good: a later Play (after a longer duration is set) may take up again.
    _isPlaying = false;
}

}  // namespace freefall
