/*
 * Starts the wind loop and the first music list independently, skipping either if unset and both
 * without a controller.
 */
#include "content/sound/GameMusic.h"

#include "audio/AudioController.h"

namespace freefall {

void GameMusic::OnStart() {
    AudioController* controller = _controller.Get();
    if (controller == nullptr) return;
    if (_wind) controller->PlayAmbient(_wind, Transition::Fade);
    if (!_startList.empty()) controller->PlayMusicList(_startList, false);
}

}  // namespace freefall
