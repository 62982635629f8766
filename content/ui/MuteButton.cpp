/*
 * Ties a button and its icon to the audio controller's mute state. Taps go through Toggle, while
 * OnUpdate polls the controller for changes made elsewhere; both end in ShowState, which touches
 * the icon only on a change.
 */
#include "content/ui/MuteButton.h"

#include "audio/AudioController.h"
#include "content/sound/CuePlayer.h"
#include "content/sound/MuteKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace freefall {

void MuteButton::OnEnable() {
    if (engine::Button* button = _button.Get()) {
        // The handler holds a Ref instead of a bare `this`, so it checks that the component still
        // exists before toggling.
        const engine::Ref<MuteButton> self(this);
        _clickToken = button->OnClick().Add([self] {
            if (MuteButton* mute = self.Get()) mute->Toggle();
        });
    }
    // Matches neither 0 nor 1, so the next ShowState sets the sprite whatever the state.
    _shown = -1;
}

void MuteButton::OnDisable() {
    if (engine::Button* button = _button.Get()) button->OnClick().Remove(_clickToken);
    _clickToken = engine::Event<>::INVALID_TOKEN;
}

void MuteButton::Toggle() {
    AudioController* controller = AudioController::Instance();
    if (controller == nullptr) return;
    // Heard when sound comes back on, not as the last sound before silence.
    const bool wasMuted = controller->IsMute();
    MuteKey::ToggleMute(*controller);
    if (wasMuted) CuePlayer::PlayUiTap();
    ShowState(controller->IsMute());
}

void MuteButton::OnUpdate() {
    const AudioController* controller = AudioController::Instance();
    ShowState(controller != nullptr && controller->IsMute());
}

void MuteButton::ShowState(bool muted) {
    if (_shown == static_cast<int>(muted)) return;
    _shown = static_cast<int>(muted);
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(muted ? _soundOff : _soundOn);
}

}  // namespace freefall
