#pragma once
// The land far below: it rises towards the player while it plays (during free fall),
// taking up where it stopped, so it reaches its top after _maxDuration seconds of
// playing in all; a flat fog sprite in front of it moves between two opacities meanwhile.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class SpriteRenderer;
}

namespace freefall {

class Ground : public engine::Component {
public:
    Ground() = default;
    // Copies authored fields only: the copy has not risen yet.
    Ground(const Ground& other);

    // Authored.
    float _maxAltitude = 0.0f;                     // world height the ground rises to
    float _maxDuration = 60.0f;                    // seconds of playing to get there; the level run sets it
    engine::Ref<engine::SpriteRenderer> _fakeFog;  // optional
    engine::Vector2 _fakeFogBounds{0.0f};          // opacity at the start and at the end

    // Nothing while already rising.
    void Play();
    // Nothing while idle.
    void Stop();
    void SetDuration(float seconds) { _maxDuration = seconds; }

    bool IsPlaying() const { return _isPlaying; }
    float ElapsedTime() const { return _elapsedTime; }
    float StartAltitude() const { return _startAltitude; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    engine::Task Rising();

    float _elapsedTime = 0.0f;
    float _startAltitude = 0.0f;
    bool _isPlaying = false;
    engine::Color _startFogColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::TaskHandle _riser;
};

}  // namespace freefall
