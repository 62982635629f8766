/*
 * The controller's own mute state decides the direction, so this key and other callers of
 * ToggleMute cannot disagree; without a controller a press does nothing.
 */
#include "content/sound/MuteKey.h"

#include "audio/AudioController.h"
#include "engine/input/InputSystem.h"

namespace freefall {

void MuteKey::ToggleMute(AudioController& controller) {
    if (controller.IsMute()) {
        controller.UnMuteAll();
    } else {
        controller.MuteAll();
    }
}

void MuteKey::OnUpdate() {
    if (!engine::InputSystem::Of(GetWorld()).GetInput().GetKeyDown(_key)) return;
    if (AudioController* controller = AudioController::Instance()) ToggleMute(*controller);
}

}  // namespace freefall
