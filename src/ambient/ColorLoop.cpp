/*
 * Runs at most one colour task at a time, either an endless loop or a single pass, and tracks it
 * with a playing flag. Both tasks wait out the start delay, then turn elapsed game time into a
 * gradient position from 0 to 1. A single pass restores the original colour when it ends; a loop
 * does so only through Stop.
 */
#include "ambient/ColorLoop.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace freefall {

void ColorLoop::OnCreate() {
    // Taken once, so a colour given to the widget later is lost when playing stops.
    if (_graphic) _originalColor = _graphic->Color();
}

void ColorLoop::OnEnable() {
    if (_playWhenActivated) PlayLoop();
}

void ColorLoop::OnDisable() {
    // The check keeps an idle widget's present colour from being overwritten.
    if (_isPlaying) Stop();
}

void ColorLoop::PlayLoop() {
    if (_isPlaying && !_interrupt) return;
    if (!(_duration > 0.0f)) {
        engine::Log::Warning("ColorLoop on '{0}': a loop needs a duration above 0 (got {1}); not started",
                             Owner().Name(), _duration);
        return;
    }
    // Ends the earlier task first, or both would write the colour.
    StopTask(_task);
    _isPlaying = true;
    _task = StartTask(Loop());
}

void ColorLoop::PlayOnce() {
    if (_isPlaying && !_interrupt) return;
    StopTask(_task);
    _isPlaying = true;
    _task = StartTask(Once());
}

void ColorLoop::Stop() {
    StopTask(_task);
    _isPlaying = false;
    if (_graphic) _graphic->SetColor(_originalColor);
}

void ColorLoop::SetColor(float t) {
    if (_graphic) _graphic->SetColor(_gradient.Evaluate(t));
}

engine::Task ColorLoop::Loop() {
    const engine::Time& time = GetWorld().GetTime();
    if (_shift > 0.0f) co_await engine::Wait(_shift);
    if (!_isPlaying) co_return;
    SetColor(0.0f);
    double cycleStart = time.GameTime();
    for (;;) {
        co_await engine::NextFrame();
        // Read each frame: the duration may be edited while the loop runs. One edited to
        // zero or less holds the end colour rather than spinning through empty cycles.
        const double duration = _duration;
        if (!(duration > 0.0)) {
            SetColor(1.0f);
            // Moves the start along, so a duration raised above zero again begins a fresh cycle.
            cycleStart = time.GameTime();
            continue;
        }
        // Catches up after a long frame without losing phase: with a duration of 1, a start at 10
        // and the time now 12.3, it runs twice, moves the start to 12 and leaves position 0.3.
        while (time.GameTime() - cycleStart >= duration) {
            SetColor(1.0f);
            if (!_isPlaying) co_return;
            cycleStart += duration;
            SetColor(0.0f);
        }
        SetColor(static_cast<float>((time.GameTime() - cycleStart) / duration));
    }
}

engine::Task ColorLoop::Once() {
    const engine::Time& time = GetWorld().GetTime();
    if (_shift > 0.0f) co_await engine::Wait(_shift);
    SetColor(0.0f);
    const double start = time.GameTime();
    // A duration of zero or less skips the pass, so the original colour returns at once.
    for (double elapsed = 0.0; elapsed < _duration; elapsed = time.GameTime() - start) {
        SetColor(static_cast<float>(elapsed / _duration));
        co_await engine::NextFrame();
    }
    if (_graphic) _graphic->SetColor(_originalColor);
    // The pass is over: a later PlayOnce or PlayLoop must not be refused as "playing".
    _isPlaying = false;
}

}  // namespace freefall
