/*
 * Drives up to three fills from two numbers: _currentValue, which the main fill shows, and
 * _targetValue, which it is heading for. Refresh places the optional fills and starts the
 * Refreshing task, which moves _currentValue until the two meet. Show and Hide share one fade
 * handle, so the later call wins. _isShowing stays true during a fade-out, which keeps OnLateFrame
 * placing the bar until it has gone.
 */
#include "player/HealthBar.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetGroup.h"
#include "foundation/Tool.h"

namespace freefall {

void HealthBar::Setup(engine::SceneObject* follow, float current) {
    // A slide still running would carry on from its old start towards the new value.
    StopTask(_refresher);
    _follow = follow;
    _currentValue = current;
    _targetValue = current;
    SetFills(current);
    if (_incrementImage) _incrementImage->SetEnabled(false);
}

void HealthBar::SetFills(float value) {
    if (_fillImage) _fillImage->SetFillAmount(value);
    if (_decrementImage) _decrementImage->SetFillAmount(value);
    if (_incrementImage) _incrementImage->SetFillAmount(value);
}

void HealthBar::Refresh(float value) {
    // Compared with the target and not with the shown value, so repeating a value in mid-slide
    // does not restart the slide's clock.
    if (value == _targetValue) return;
    _targetValue = value;
    // Falling from 0.8 to 0.5 puts this fill at 0.5 now while the main fill still stands at 0.8.
    // Rising from 0.5 to 0.8 leaves it alone here, and the increment fill jumps to 0.8 instead.
    if (_decrementImage && _currentValue > _targetValue) _decrementImage->SetFillAmount(_targetValue);
    if (_incrementImage) {
        _incrementImage->SetFillAmount(_targetValue);
        _incrementImage->SetEnabled(_currentValue < _targetValue);
    }
    if (_hideIfZero && _targetValue <= 0.0f) {
        // The bar fades out as it is; the fill does not slide to empty.
        StopTask(_refresher);
        Hide();
        return;
    }
    StopTask(_refresher);
    if (Owner().IsRunning()) {
        _refresher = StartTask(Refreshing());
    } else {
        // No frames pass for an inactive bar: it takes the value at once.
        _currentValue = _targetValue;
        SetFills(_targetValue);
        if (_incrementImage) _incrementImage->SetEnabled(false);
    }
}

engine::Task HealthBar::Refreshing() {
    const engine::Time& time = GetWorld().GetTime();
    const double startTime = time.GameTime();
    // A slide that replaces an unfinished one starts from the value reached so far, so the fill
    // does not jump.
    const float startValue = _currentValue;
    const bool rising = startValue < _targetValue;
    for (;;) {
        const double elapsed = time.GameTime() - startTime;
        // A _refreshTime of zero leaves the loop here, before the division below. In a slide of
        // 0.1 s from 0.8 to 0.5, the fill stands at 0.65 after 0.05 s.
        if (!(elapsed < _refreshTime)) break;
        const float t = engine::Clamp01(static_cast<float>(elapsed / _refreshTime));
        _currentValue = engine::Lerp(startValue, _targetValue, t);
        if (_fillImage) _fillImage->SetFillAmount(_currentValue);
        // On a fall this fill already sits at the target, and moving it with the main fill would
        // hide the band.
        if (rising && _decrementImage) _decrementImage->SetFillAmount(_currentValue);
        co_await engine::NextFrame();
    }
    _currentValue = _targetValue;
    SetFills(_targetValue);
    if (_incrementImage) _incrementImage->SetEnabled(false);
}

void HealthBar::Show() {
    _isShowing = true;
    Fade(true);
}

void HealthBar::Hide() {
    Fade(false);
}

void HealthBar::Fade(bool in) {
    // Also ends a fade-out that Show interrupts, before its callback can turn _isShowing off.
    StopTask(_shower);
    if (!_canvasGroup) {
        if (!_reportedNoGroup) {
            _reportedNoGroup = true;
            engine::Log::Warning("HealthBar on \"{0}\": no widget group to fade; shown and hidden at once",
                                 Owner().Name());
        }
        if (!in) _isShowing = false;
        return;
    }
    if (!Owner().IsRunning()) {
        // No task can run on an inactive bar, so the group takes the end value of the fade.
        _canvasGroup->SetAlpha(in ? 1.0f : 0.0f);
        if (!in) _isShowing = false;
        return;
    }
    if (in) {
        _shower = StartTask(WexTools::Tool::FadeIn(*_canvasGroup, FADE_DURATION));
    } else {
        _shower = StartTask(WexTools::Tool::FadeOut(*_canvasGroup, FADE_DURATION, std::nullopt,
                                                    [this] { _isShowing = false; }));
    }
}

engine::Camera* HealthBar::MainCamera() {
    if (!_mainCamera) _mainCamera = engine::Camera::Main();
    return _mainCamera.Get();
}

void HealthBar::OnLateFrame() {
    if (!_isShowing || !_follow) return;
    engine::Transform& bar = GetTransform();
    bar.SetPosition(_follow->GetTransform().Position());
    if (const engine::Camera* camera = MainCamera()) {
        const engine::Transform& view = camera->GetTransform();
        // The camera's own up keeps the bar level on screen even when looking straight down.
        bar.SetRotation(engine::LookRotation(view.Forward(), view.Up()));
    }
}

}  // namespace freefall
