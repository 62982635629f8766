/*
 * Plays one AudioData at a time on an engine audio source, which it finds or adds on its owner.
 * Play picks the clip, combines the asset's settings with the caller's values and the manager's
 * global volume, and starts the source. The object can register itself with the AudioManager, at
 * its start or at its first spatial sound, so that the manager's broadcasts reach it.
 */
#include "audio/AudioObject.h"

#include "audio/AudioManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace VelmoraTools {

// m_registered is deliberately not copied: a copied true would make OnStart skip registration
// although the manager's list holds only the original.
AudioObject::AudioObject(const AudioObject& other)
    : engine::Component(other),
      currentAudioData(other.currentAudioData),
      canOverride(other.canOverride),
      channel(other.channel),
      m_source(other.m_source),
      _baseVolume(other._baseVolume) {}

void AudioObject::OnCreate() {
    Source();
}

void AudioObject::OnStart() {
    // Placed with its sound: known to the manager from its first frame, silent until asked.
    if (currentAudioData && !m_registered) RegisterWithManager(currentAudioData->channel);
}

// Tries the cached reference, then a source already on the owner, and adds one last, so callers
// always get a usable source.
engine::AudioSource& AudioObject::Source() {
    if (engine::AudioSource* source = m_source.Get()) return *source;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = &Owner().AddComponent<engine::AudioSource>();
        // Players start only when asked.
        source->SetPlayOnAwake(false);
    }
    m_source = source;
    return *source;
}

// Without a manager nothing changes and the flag stays false. The channel is set because
// AudioManager::Mute filters on it.
void AudioObject::RegisterWithManager(Channels playChannel) {
    AudioManager* manager = AudioManager::Instance();
    if (manager == nullptr) return;
    channel = playChannel;
    manager->AddAudioObject(*this);
}

void AudioObject::Play(const std::shared_ptr<AudioData>& data, float volume, float pitch) {
    // Must run before the assignment below, since it tests whether this player has held any data
    // yet.
    if (!currentAudioData && data && data->spatialBlend != 0.0f && !m_registered) {
        RegisterWithManager(data->channel);
    }
    currentAudioData = data;
    Play(volume, pitch);
}

void AudioObject::Play(float volume, float pitch) {
    if (!currentAudioData) {
        engine::Log::Error("there is no AudioData attached to \"{0}\" AudioObject. Can't play audio.",
                           Owner().Name());
        return;
    }
    const AudioData& data = *currentAudioData;
    engine::AudioSource& source = Source();
    // Without override, a request for the clip already sounding ends here, before NextClip is
    // called, and leaves volume and pitch as they are.
    if (!canOverride && source.Clip() == data.audioClip && source.IsPlaying()) return;

    std::shared_ptr<engine::AudioClip> clip = currentAudioData->NextClip();
    if (!clip) {
        engine::Log::Error("AudioData \"{0}\" has no clip to play on \"{1}\" AudioObject.", data.ID(),
                           Owner().Name());
        return;
    }
    source.SetClip(std::move(clip));

    const AudioManager* manager = AudioManager::Instance();
    const float globalVolume = manager != nullptr ? manager->globalVolume : 1.0f;
    _baseVolume = volume == ASSET_VALUE ? data.volume : volume;
    // An asset volume of 0.8, a ratio of 0.5 and a global volume of 0.5 give 0.2. _baseVolume
    // keeps only the 0.8, so ChangeVolume can redo the product.
    source.SetVolume(_baseVolume * data.volumeRatio * globalVolume);
    source.SetPitch(pitch == ASSET_VALUE ? data.pitch : pitch);
    source.SetPlayOnAwake(data.playAtCreation);
    source.SetLoop(data.loop);
    source.SetSpatialBlend(data.spatialBlend);
    source.Play();
}

void AudioObject::Pause() {
    Source().Pause();
}

void AudioObject::Resume() {
    engine::AudioSource& source = Source();
    if (source.IsPlaying()) return;
    if (source.IsPaused()) {
        source.UnPause();
    } else {
        source.Play();
    }
}

void AudioObject::Stop() {
    engine::AudioSource& source = Source();
    if (source.IsPlaying() || source.IsPaused()) source.Stop();
}

void AudioObject::ChangeVolume(float globalVolume) {
    engine::AudioSource& source = Source();
    if (!source.IsPlaying() || !currentAudioData) return;
    // Computed from the base rather than from the source's present volume, so lowering the global
    // volume to 0 and raising it again restores the level.
    source.SetVolume(_baseVolume * currentAudioData->volumeRatio * globalVolume);
}

void AudioObject::Mute(bool mute) {
    Source().SetMute(mute);
}

}  // namespace VelmoraTools
