#pragma once
// A blinking warning sign in the world: its widget group fades in, stays, fades out and
// rests while the sign is shown, stepping with physics on the game clock. Hiding lets
// the running blink wind down from wherever it is. While shown, the sign keeps a fixed
// up direction in the world whatever its parent does.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/WidgetGroup.h"

namespace freefall {

class WarningCanvas : public engine::Component {
public:
    void Show();
    void Hide();
    bool IsShowing() const { return _isShowing; }

    // The sign's opacity (0 without a widget group).
    float Opacity() const;

    const engine::Vector3& Align() const { return _align; }
    void SetAlign(const engine::Vector3& up) { _align = up; }
    float FadeDuration() const { return _fadeDuration; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    float StayDuration() const { return _stayDuration; }
    void SetStayDuration(float seconds) { _stayDuration = seconds; }
    float HideDuration() const { return _hideDuration; }
    void SetHideDuration(float seconds) { _hideDuration = seconds; }

protected:
    void OnPhysicsStep() override;

private:
    engine::Task Blinking();
    // Fades from `from` to `to` over `_fadeDuration`; a fade-in stops early once hidden.
    engine::Task Fading(float from, float to, bool whileShowing);
    engine::WidgetGroup* Group();
    void SetOpacity(float opacity);

    engine::Ref<engine::WidgetGroup> _group;
    bool _groupLookedUp = false;
    bool _isShowing = false;
    engine::Vector3 _align{0.0f, 0.0f, 1.0f};
    engine::TaskHandle _shower;
    float _fadeDuration = 0.5f;
    float _stayDuration = 0.5f;
    float _hideDuration = 0.5f;
};

}  // namespace freefall
