#pragma once
// Plays one clip at a time. Play state and position are kept here and advanced by
// the audio system in real (unscaled) seconds, so sounds go on while the game's
// time scale is 0, the way players expect of pause menus and slow motion. The
// same bookkeeping runs with or without an output device.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr float MIN_PITCH = 0.01f;
    static constexpr int HIGHEST_PRIORITY = 0;
    static constexpr int LOWEST_PRIORITY = 256;

    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
    // A new clip stops what was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // 0: heard the same everywhere (2D); 1: placed at this object (3D).
    float SpatialBlend() const { return m_spatialBlend; }
    void SetSpatialBlend(float blend);
    // 0 is the most important; when the device runs out of voices the least important gives way.
    int Priority() const { return m_priority; }
    void SetPriority(int priority);
    // Muted sources keep playing silently.
    bool Mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }
    // Distances of the 3D roll-off, in metres.
    float MinDistance() const { return m_minDistance; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float distance);

    // From the start of the clip. Needs a clip and an active, enabled source.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsPaused() const { return m_state == State::Paused; }
    // Playback position in clip seconds.
    double Time() const { return m_time; }
    void SetTime(double seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    // Moves the position on by `realSeconds` of playback; a non-looping clip stops at its end.
    void Advance(double realSeconds);

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    float m_spatialBlend = 0.0f;
    int m_priority = 128;
    bool m_mute = false;
    bool m_playOnAwake = true;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;

    State m_state = State::Stopped;
    double m_time = 0.0;
    // Changes whenever playback restarts or jumps, so the device voice follows.
    uint64_t m_playGeneration = 0;
};

}  // namespace engine
