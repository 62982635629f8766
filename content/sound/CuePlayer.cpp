/*
 * Plays cues by name through the audio controller, staying silent when there is no controller or
 * no clip; the tap's volume comes from the shared tuning.
 */
#include "content/sound/CuePlayer.h"

#include "audio/AudioController.h"
#include "content/audio/GameSounds.h"
#include "content/sound/AudioTuning.h"

namespace freefall {

void CuePlayer::Play(std::string_view sound, float volume) {
    if (!AudioController::Exists()) return;
    if (auto clip = GameSounds::Shared().Get(sound))
        AudioController::Instance()->Play2DSound(clip, volume, false);
}

void CuePlayer::PlayUiTap() {
    Play(GameSounds::UI_TAP, AudioTuning::Shipped().cues.uiTap);
}

}  // namespace freefall
