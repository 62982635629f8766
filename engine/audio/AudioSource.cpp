/*
 * Keeps the play state and clip position of one source as plain bookkeeping, without touching a
 * device. The playback methods change the state, time and generation; AudioSystem calls Advance at
 * the start of a frame and later reads those fields to steer the backend's voice. Enabling
 * registers the source, and disabling stops it and takes it out again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
// The end of a clip tolerates the rounding of summed frame times.
constexpr double END_TOLERANCE = 1e-9;
}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    // Rewinds as well, since the old position may lie past the end of the new clip.
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = std::max(pitch, MIN_PITCH);
}

void AudioSource::SetSpatialBlend(float blend) {
    m_spatialBlend = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetPriority(int priority) {
    m_priority = std::clamp(priority, HIGHEST_PRIORITY, LOWEST_PRIORITY);
}

void AudioSource::SetMinDistance(float distance) {
    m_minDistance = std::max(distance, 0.0f);
}

void AudioSource::SetMaxDistance(float distance) {
    m_maxDistance = std::max(distance, 0.0f);
}

void AudioSource::Play() {
    if (!m_clip) {
        Log::Warning("AudioSource on '{0}': no clip to play", Owner().Name());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '{0}': a disabled or inactive source cannot play", Owner().Name());
        return;
    }
    m_state = State::Playing;
    m_time = 0.0;
    // Calling Play on a playing source leaves the state as it was, so only the new generation
    // tells the system to restart the voice.
    ++m_playGeneration;
}

void AudioSource::Stop() {
    m_state = State::Stopped;
    m_time = 0.0;
}

void AudioSource::Pause() {
    if (m_state == State::Playing) m_state = State::Paused;
}

void AudioSource::UnPause() {
    if (m_state == State::Paused) m_state = State::Playing;
}

void AudioSource::SetTime(double seconds) {
    const double length = m_clip ? m_clip->Length() : 0.0;
    m_time = std::clamp(seconds, 0.0, length);
    ++m_playGeneration;
}

void AudioSource::Advance(double realSeconds) {
    if (m_state != State::Playing || !m_clip) return;
    const double length = m_clip->Length();
    m_time += realSeconds * m_pitch;
    if (m_time + END_TOLERANCE < length) return;
    if (m_loop && length > 0.0) {
        // Wrapping keeps the overshoot: a 2 s clip at 1.9 s that moves on by 0.3 s continues at
        // 0.2 s. The generation stays the same, so the wrap does not restart the voice.
        m_time = std::fmod(m_time + END_TOLERANCE, length) - END_TOLERANCE;
        if (m_time < 0.0) m_time = 0.0;
    } else {
        Stop();
    }
}

void AudioSource::OnEnable() {
    AudioSystem::Of(GetWorld()).Register(*this);
    // Runs on each enable, not just the first, and starts from the beginning because OnDisable has
    // stopped the source.
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* system = GetWorld().GetSystem<AudioSystem>()) system->Unregister(*this);
}

}  // namespace engine
