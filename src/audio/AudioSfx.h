#pragma once
// One sound effect, made from a template per sound by the audio controller. A one-shot
// effect destroys its object a little after its clip ends; a looping one lives until it
// is faded out and destroyed.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/audio/AudioSource.h"

namespace freefall {

class AudioSfx : public engine::Component {
public:
    // Extra time after the clip's end before the effect's object goes.
    static constexpr double DESTROY_MARGIN = 0.1;

    engine::AudioSource* Source() const;
    bool IsFadingOut() const { return _isFadingOut; }

    // The effect's own share of the channel volume (its setup's volume, or the volume
    // it was played with), kept so channel volume changes scale rather than replace it.
    float OwnVolume() const { return _ownVolume; }
    void SetOwnVolume(float volume) { _ownVolume = volume; }
    // Source volume = own volume × the effect channel's volume.
    void ApplyChannelVolume(float channelVolume);

    // Ignored while a fade-out runs already.
    void FadeOutThenDestroy(float fadeDuration);

protected:
    void OnStart() override;

private:
    engine::Task DestroyAfter(double seconds);
    engine::Task FadeOutThenDestroyTask(float fadeDuration);

    bool _isFadingOut = false;
    float _ownVolume = 1.0f;
    mutable engine::Ref<engine::AudioSource> _source;
};

}  // namespace freefall
