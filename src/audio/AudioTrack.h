#pragma once
// A long-lived player of one channel (music or ambience) under the audio controller.
// `Volume` is where the track should sound; fades drive the source's volume towards
// it or down to silence on the game clock, one fade at a time.
#include "audio/TrackType.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/audio/AudioSource.h"

namespace freefall {

class AudioTrack : public engine::Component {
public:
    TrackType _trackType = TrackType::None;
    engine::AnimationCurve _fadeInCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _fadeOutCurve = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);

    TrackType Type() const { return _trackType; }
    float Volume() const { return _volume; }
    bool IsPlaying() const { return _isPlaying; }
    bool Loop() const;
    void SetLoop(bool loop);
    // The audio source on this track's object; null (with a warning once) when there is none.
    engine::AudioSource* Source() const;

    void SetVolume(float volume);
    void SetAudioClip(const std::shared_ptr<engine::AudioClip>& clip);
    void Play();
    void Stop();
    // Each stops this track's running fade first. A fade from part way takes only the
    // remaining share of `duration`.
    void FadeIn(float duration, bool curved);
    void FadeOut(float duration, bool curved);
    bool IsFading() const { return _fader.IsRunning(); }
    // Ends a running fade where it is.
    void StopFade() { StopTask(_fader); }

protected:
    void OnCreate() override;

private:
    engine::Task FadeInTask(float duration, bool curved);
    engine::Task FadeOutTask(float duration, bool curved);
    void SetSourceVolume(float volume);

    float _volume = 0.0f;
    bool _isPlaying = false;
    engine::TaskHandle _fader;
    mutable engine::Ref<engine::AudioSource> _source;
    mutable bool _reportedMissingSource = false;
};

}  // namespace freefall
