/*
 * Drives the audio source on the track's own object and keeps the wanted volume in _volume, apart
 * from the volume the source has at the moment. Play jumps straight to _volume, while the fade
 * tasks move the source between silence and _volume frame by frame on the game clock. FadeIn and
 * FadeOut share one task handle and stop the old task first, so two fades never write the source's
 * volume together. Methods that need the source go through Source() and do nothing to it when
 * there is none.
 */
#include "audio/AudioTrack.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace freefall {

namespace {
float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

// The source starts silent, but _volume is left alone: a volume set before this ran comes back
// with Play or a fade-in.
void AudioTrack::OnCreate() {
    engine::AudioSource* source = Source();
    if (source == nullptr) return;
    source->SetVolume(0.0f);
    _isPlaying = false;
    source->SetLoop(_trackType == TrackType::Ambient || _trackType == TrackType::Music);
}

engine::AudioSource* AudioTrack::Source() const {
    // Looked up on first use: the controller may set volumes before this track's own set-up ran.
    if (!_source) _source = Owner().GetComponent<engine::AudioSource>();
    // An empty reference is looked up again on each call, so a source added later is still found;
    // the flag keeps the warning to one.
    if (!_source && !_reportedMissingSource) {
        _reportedMissingSource = true;
        engine::Log::Warning("AudioTrack on '{0}': no audio source on the object; the track stays silent",
                             Owner().Name());
    }
    return _source.Get();
}

bool AudioTrack::Loop() const {
    engine::AudioSource* source = Source();
    return source != nullptr && source->Loop();
}

void AudioTrack::SetLoop(bool loop) {
    if (engine::AudioSource* source = Source()) source->SetLoop(loop);
}

void AudioTrack::SetSourceVolume(float volume) {
    if (engine::AudioSource* source = Source()) source->SetVolume(volume);
}

void AudioTrack::SetVolume(float volume) {
    _volume = volume;
    SetSourceVolume(volume);
}

void AudioTrack::SetAudioClip(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = Source();
    // Setting the clip that is already in place returns here, so it does not interrupt the sound.
    if (source == nullptr || source->Clip() == clip) return;
    if (source->IsPlaying()) source->Stop();
    source->SetClip(clip);
}

void AudioTrack::Play() {
    engine::AudioSource* source = Source();
    // A source that is already sounding keeps its current volume, so calling Play during a fade
    // does not make it jump.
    if (source == nullptr || !source->Clip() || source->IsPlaying()) return;
    _isPlaying = true;
    source->SetVolume(_volume);
    source->Play();
}

void AudioTrack::Stop() {
    _isPlaying = false;
    if (engine::AudioSource* source = Source()) source->Stop();
}

void AudioTrack::FadeIn(float duration, bool curved) {
    StopTask(_fader);
    _fader = StartTask(FadeInTask(duration, curved));
}

void AudioTrack::FadeOut(float duration, bool curved) {
    StopTask(_fader);
    _fader = StartTask(FadeOutTask(duration, curved));
}

engine::Task AudioTrack::FadeInTask(float duration, bool curved) {
    engine::AudioSource* source = Source();
    if (source == nullptr) co_return;
    // A source stopped behind the track's back (a new clip while it played) is started
    // again too, or the fade would rise in silence.
    if (!_isPlaying || !source->IsPlaying()) {
        source->SetVolume(0.0f);
        source->Play();
        _isPlaying = true;
    }
    const engine::Time& time = GetWorld().GetTime();
    const float start = source->Volume();
    const double startTime = time.GameTime();
    // This also catches a _volume of 0, which the division below could not take.
    if (start >= _volume) {
        source->SetVolume(_volume);
        co_return;
    }
    // Only the missing part of the rise takes time: from 0.2 towards 0.8 with a duration of 2, the
    // length is 2 × (1 − 0.25) = 1.5 seconds. A duration of 0 skips the loop and so the division
    // by length.
    const double length = static_cast<double>(duration) * (1.0 - start / _volume);
    const double endTime = startTime + length;
    while (time.GameTime() < endTime) {
        const float linear = static_cast<float>((time.GameTime() - startTime) / length);
        const float progress = curved ? Clamp01(_fadeInCurve.Evaluate(linear)) : Clamp01(linear);
        SetSourceVolume(start + (_volume - start) * progress);
        co_await engine::NextFrame();
    }
    SetSourceVolume(_volume);
}

engine::Task AudioTrack::FadeOutTask(float duration, bool curved) {
    engine::AudioSource* source = Source();
    if (source == nullptr) co_return;
    const engine::Time& time = GetWorld().GetTime();
    const float start = source->Volume();
    const double startTime = time.GameTime();
    // A silent track is already faded out: it stops now, so it reads as free again.
    if (start > 0.0f) {
        // From 0.4 with a _volume of 0.8, half the duration is used. A source louder than _volume,
        // or a _volume of 0, takes the full duration.
        const float share = _volume > 0.0f ? std::min(start / _volume, 1.0f) : 1.0f;
        const double length = static_cast<double>(duration) * share;
        const double endTime = startTime + length;
        while (time.GameTime() < endTime) {
            const float linear = static_cast<float>((time.GameTime() - startTime) / length);
            // The fade-out curve itself falls from 1 to 0 by default, so only the linear case is
            // turned round here.
            const float progress = curved ? Clamp01(_fadeOutCurve.Evaluate(linear)) : Clamp01(1.0f - linear);
            SetSourceVolume(start * progress);
            co_await engine::NextFrame();
        }
    }
    // Looked up again: the source may have gone while the fade ran.
    if (engine::AudioSource* current = Source()) {
        current->SetVolume(0.0f);
        current->Stop();
    }
    _isPlaying = false;
}

}  // namespace freefall
