#pragma once
// Draws the input manager's joystick or control value on an interface panel: the panel
// fades in when the manager's joystick goes on (placed at the touch-down in joystick
// mode) and out when it goes off, and the knob eases towards the value every physics step.
// The knob is placed by its anchors within the panel: (0, 0) for a value of (-1, -1), the
// centre for none, (1, 1) for (1, 1).
#include <cstdint>
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"

namespace InputUtils {
class InputManager;
}

namespace freefall {

class JoystickDisplay : public engine::Component {
public:
    enum class DisplayMode : int32_t { None = 0, Joystick = 1, Control = 2 };

    // Authored.
    engine::Ref<InputUtils::InputManager> _inputManager;  // the manager's Instance when unset
    DisplayMode _displayMode = DisplayMode::None;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::WidgetGroup> _canvasGroup;
    float _fadeDuration = 0.25f;
    std::optional<engine::AnimationCurve> _fadeCurve;
    engine::Ref<engine::LayoutRect> _displayTransform;   // the whole display
    engine::Ref<engine::LayoutRect> _joystickTransform;  // the knob
    float _smoothStick = 0.75f;                          // share of the way left each physics step

    bool IsShowing() const { return _isShowing; }
    bool IsVisible() const { return _isVisible; }

    void Show();
    // Places the display at the manager's joystick origin.
    void ShowJoystick();
    void Hide();
    void SetVisible(bool onOff);
    // Moves the knob a step towards the manager's value.
    void SetJoystickPosition();
    // The joystick origin in canvas units from the canvas centre (z = 0).
    engine::Vector3 GetJoystickOrigin() const;

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    engine::TaskHandle _fader;
    bool _isShowing = false;
    bool _isVisible = true;
};

}  // namespace freefall
