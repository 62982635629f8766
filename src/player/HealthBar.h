#pragma once
// A world-space health bar. Value changes slide the main fill over a short time;
// the optional decrement fill drops at once behind it (the loss shows as a band
// that the main fill shrinks into) and the optional increment fill jumps ahead of it
// while it rises. The bar fades in and out, and while showing it can stand at a
// followed object, facing along the main camera's view.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class Camera;
class Image;
class SceneObject;
class WidgetGroup;
}  // namespace engine

namespace freefall {

class HealthBar : public engine::Component {
public:
    static constexpr float FADE_DURATION = 0.15f;

    // Starts following `follow` (may be null) with every fill at `current` (0 to 1).
    void Setup(engine::SceneObject* follow, float current);
    // Slides to `value` (0 to 1); the value already aimed at is ignored.
    void Refresh(float value);
    void Show();
    // IsShowing turns false when the fade-out ends.
    void Hide();
    bool IsShowing() const { return _isShowing; }

    float CurrentValue() const { return _currentValue; }
    float TargetValue() const { return _targetValue; }
    bool IsRefreshing() const { return _refresher.IsRunning(); }

    // Authored.
    engine::Ref<engine::WidgetGroup> _canvasGroup;
    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Image> _decrementImage;  // optional
    engine::Ref<engine::Image> _incrementImage;  // optional
    float _refreshTime = 0.1f;                   // seconds of a slide
    bool _hideIfZero = true;

protected:
    void OnLateFrame() override;

private:
    engine::Task Refreshing();
    void SetFills(float value);
    // A fade, or the group set at once where no task can run.
    void Fade(bool in);
    engine::Camera* MainCamera();

    bool _isShowing = false;
    float _currentValue = 0.0f;
    float _targetValue = 0.0f;
    engine::TaskHandle _refresher;
    engine::TaskHandle _shower;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::SceneObject> _follow;
    bool _reportedNoGroup = false;
};

}  // namespace freefall
