#pragma once
// A player of the sound manager: an audio source that plays data assets. The
// manager's pools are made of these; one placed in a scene (or handed to
// PlaySpatialized) plays where it stands. Either way the manager knows it, so
// global volume, mute and stop-all reach it.
#include <memory>

#include "audio/AudioData.h"
#include "audio/Channels.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"

namespace VelmoraTools {

class AudioManager;

class AudioObject : public engine::Component {
public:
    AudioObject() = default;
    // A copy (a spawned template) is not known to the manager yet: it registers on its own.
    AudioObject(const AudioObject& other);
    AudioObject& operator=(const AudioObject&) = delete;

    // Authored: the data it last played or is placed with.
    std::shared_ptr<AudioData> currentAudioData;
    bool canOverride = false;
    Channels channel = Channels::SFX;

    // ASSET_VALUE (999) for a volume or pitch stands for the data's own value.
    void Play(const std::shared_ptr<AudioData>& data, float volume = ASSET_VALUE, float pitch = ASSET_VALUE);
    void Play(float volume = ASSET_VALUE, float pitch = ASSET_VALUE);
    void Pause();
    // Continues a paused sound; starts a stopped one from the beginning.
    void Resume();
    // Stops a playing or paused sound.
    void Stop();
    // Applies a new global volume to the sound now playing; an idle player takes it at its next Play.
    void ChangeVolume(float globalVolume);
    void Mute(bool mute);
    void SetOverride(bool value) { canOverride = value; }

    engine::AudioSource& Source();
    bool IsPlaying() const { return m_source && m_source->IsPlaying(); }
    bool IsPaused() const { return m_source && m_source->IsPaused(); }
    // The volume asked for, before the asset's ratio and the global volume.
    float BaseVolume() const { return _baseVolume; }
    bool IsRegistered() const { return m_registered; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    friend class AudioManager;

    void RegisterWithManager(Channels playChannel);

    engine::Ref<engine::AudioSource> m_source;
    float _baseVolume = 1.0f;
    bool m_registered = false;
};

}  // namespace VelmoraTools
