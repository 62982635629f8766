/*
 * Plays the audio source on an effect object as the object starts and ties the object's life to
 * the sound. A sound that does not loop schedules the object's destruction, while a looping one
 * plays on until something such as FadeOutThenDestroy ends it.
 */
#include "audio/AudioSfx.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace freefall {

engine::AudioSource* AudioSfx::Source() const {
    if (!_source) _source = Owner().GetComponent<engine::AudioSource>();
    return _source.Get();
}

void AudioSfx::ApplyChannelVolume(float channelVolume) {
    // Scales the effect's own volume, not the current one, so repeated calls do not compound.
    if (engine::AudioSource* source = Source()) source->SetVolume(_ownVolume * channelVolume);
}

void AudioSfx::OnStart() {
    engine::AudioSource* source = Source();
    if (source == nullptr) {
        engine::Log::Warning("AudioSfx on '{0}': no audio source on the effect; removed", Owner().Name());
        GetWorld().Destroy(Owner());
        return;
    }
    if (!source->Loop()) {
        // Without a clip the length counts as 0, and the object goes after the margin alone.
        const double length = source->Clip() ? source->Clip()->Length() : 0.0;
        StartTask(DestroyAfter(length + DESTROY_MARGIN));
    }
    source->Play();
}

engine::Task AudioSfx::DestroyAfter(double seconds) {
    co_await engine::Wait(seconds);
    GetWorld().Destroy(Owner());
}

void AudioSfx::FadeOutThenDestroy(float fadeDuration) {
    // The first fade stands; later calls cannot restart it or change its duration.
    if (_isFadingOut) return;
    _isFadingOut = true;
    StartTask(FadeOutThenDestroyTask(fadeDuration));
}

engine::Task AudioSfx::FadeOutThenDestroyTask(float fadeDuration) {
    const engine::Time& time = GetWorld().GetTime();
    const double startTime = time.GameTime();
    const double endTime = startTime + fadeDuration;
    const float start = Source() != nullptr ? Source()->Volume() : 0.0f;
    // A 2 second fade from 0.8 is at 0.6 after 0.5 seconds. With a duration of 0 the loop is
    // skipped, so the division never sees it.
    while (time.GameTime() < endTime) {
        if (engine::AudioSource* source = Source()) {
            source->SetVolume(start * static_cast<float>(1.0 - (time.GameTime() - startTime) / fadeDuration));
        }
        co_await engine::NextFrame();
    }
    if (engine::AudioSource* source = Source()) {
        source->SetVolume(0.0f);
        source->Stop();
    }
    co_await engine::NextFrame();
    GetWorld().Destroy(Owner());
}

}  // namespace freefall
