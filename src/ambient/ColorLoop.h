#pragma once
// Drives a screen widget's colour along a gradient, once or in a loop, after a start
// delay. Stopping gives the widget back the colour it had when this was created.
#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Widget.h"

namespace freefall {

class ColorLoop : public engine::Component {
public:
    engine::Ref<engine::Widget> _graphic;
    float _duration = 1.0f;  // seconds per pass; a loop needs more than zero
    float _shift = 0.0f;     // start delay in seconds
    engine::Gradient _gradient;
    bool _playWhenActivated = false;
    bool _interrupt = false;

    // Both do nothing while playing unless _interrupt is set. A loop with a duration of
    // zero or less is refused (logged): its cycles would never let a frame pass.
    void PlayLoop();
    void PlayOnce();
    void Stop();

    bool IsPlaying() const { return _isPlaying; }
    const engine::Color& OriginalColor() const { return _originalColor; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task Loop();
    engine::Task Once();
    void SetColor(float t);

    bool _isPlaying = false;
    engine::Color _originalColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::TaskHandle _task;
};

}  // namespace freefall
