#pragma once
// The game's audio front: music and ambience on a fixed set of long-lived tracks that
// can cut, fade or cross-fade, sound effects made per sound from templates, named music
// lists, and volumes and mutes per channel plus one global mute kept in the encrypted
// settings store. One per game; a second one removes its own object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioSfx.h"
#include "audio/AudioTrack.h"
#include "audio/ClipSetup.h"
#include "audio/MusicList.h"
#include "audio/TrackType.h"
#include "audio/Transition.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Task.h"
#include "engine/audio/AudioClip.h"
#include "foundation/SceneSingleton.h"

namespace freefall {

class AudioController : public SceneSingleton<AudioController, SceneSingletonForm::Guarded> {
public:
    static constexpr const char* PREF_AUDIO_MUTE = "Audio_Mute";
    static constexpr const char* NO_FREE_TRACK_FOR_CROSS_FADE =
        "Cross fade replaced by a standard fade: no free track available.";
    static constexpr const char* CAN_NOT_FIND_MUSIC_LIST = "Unable to find music list named {0}";
    static constexpr const char* CAN_NOT_FIND_LOOP_SOUND = "Unable to find loop sound named {0}";

    bool _makePersistant = false;
    float _musicVolume = 1.0f;
    float _musicFadeDuration = 2.0f;  // seconds
    float _ambientVolume = 1.0f;
    float _ambientFadeDuration = 5.0f;  // seconds
    float _sfxVolume = 1.0f;
    engine::Ref<engine::SceneObject> _sfxParent;
    // Templates carrying an AudioSfx and its audio source.
    engine::Ref<engine::SceneObject> _sfx2DTemplate;
    engine::Ref<engine::SceneObject> _sfx3DTemplate;
    std::vector<MusicList> _musicLists;

    bool IsMute() const { return _isMute; }
    bool IsPlayingMusic() const { return _isPlayingMusic; }
    bool IsPlayingAmbient() const { return _isPlayingAmbient; }
    bool IsPlayingMusicList() const { return _isPlayingMusicList; }
    float SFX_Volume() const { return _sfxVolume; }
    bool IsChannelMuted(TrackType type) const;

    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, Transition transition);
    void StopMusic(Transition transition);
    void PlayAmbient(const std::shared_ptr<engine::AudioClip>& clip, Transition transition);
    void StopAmbient(Transition transition);
    void PlayMusicList(std::string_view musicListName, bool shuffle);

    // Each returns the new effect, or null when nothing was played.
    AudioSfx* PlaySound(const ClipSetup* clipSetup, engine::SceneObject* source);
    AudioSfx* PlaySound(const ClipSetup* clipSetup, const engine::Vector3& position);
    AudioSfx* Play2DSound(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop);
    AudioSfx* Play2DSound(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool isLoop);
    AudioSfx* Play3DSound(const std::shared_ptr<engine::AudioClip>& clip,
                          const engine::Vector3& worldPosition, bool isLoop);
    AudioSfx* Play3DSound(const std::shared_ptr<engine::AudioClip>& clip,
                          const engine::Vector3& worldPosition, float volume, bool isLoop);
    void StopLoopSound(const std::shared_ptr<engine::AudioClip>& clip, float fadeOutDuration);

    // Effects change at once; music and ambience ramp over `inTime` game seconds. While a
    // channel is muted the value is kept for its unmute instead.
    void SetVolume(float volume, TrackType type, float inTime);

    // A channel muted already stays so, its remembered volume untouched.
    void Mute(TrackType trackType);
    void UnMute(TrackType trackType);
    void MuteAll();
    void UnMuteAll();

    AudioTrack* GetFreeTrack(TrackType type) const;
    std::vector<AudioTrack*> GetTracks(TrackType byType) const;
    MusicList* GetMusicList(std::string_view byName);

    // State for inspection.
    const std::vector<engine::Ref<AudioTrack>>& Tracks() const { return _tracks; }
    AudioTrack* MusicTrack() const { return _musicTrack.Get(); }
    AudioTrack* AmbientTrack() const { return _ambientTrack.Get(); }
    const MusicList* CurrentMusicList() const;
    size_t LoopSfxCount() const;
    float SavedVolume(TrackType type) const;

protected:
    bool SurvivesSceneChange() const override { return _makePersistant; }
    void OnCreate() override;

private:
    void PlayOnChannel(TrackType type, const std::shared_ptr<engine::AudioClip>& clip, Transition transition);
    void StopChannel(TrackType type, Transition transition);
    engine::Task FadeOutThenPlay(TrackType type, std::shared_ptr<engine::AudioClip> clip);
    engine::Task CrossFade(TrackType type, std::shared_ptr<engine::AudioClip> clip);
    engine::Task MusicListTask();
    engine::Task ChangeMusicVolumeTask(float volume, float inTime);
    engine::Task ChangeAmbientVolumeTask(float volume, float inTime);
    engine::Task ChangeChannelVolumeTask(TrackType type, float volume, float inTime);
    void ChangeSfxVolume(float volume);

    AudioSfx* CreateSfx(const engine::Ref<engine::SceneObject>& sfxTemplate, engine::SceneObject* parent,
                        const engine::Vector3* worldPosition, const std::shared_ptr<engine::AudioClip>& clip,
                        float ownVolume, bool loop);
    void ApplyChannelVolume(TrackType type, float volume);
    void SilenceChannel(TrackType type);
    void PruneLoopSfx();

    engine::Ref<AudioTrack>& ChannelTrack(TrackType type);
    bool& PlayingFlag(TrackType type);
    engine::TaskHandle& ChangeTask(TrackType type);
    float* ChannelVolume(TrackType type);
    float* SavedVolumeOf(TrackType type);
    bool* MutedFlag(TrackType type);
    engine::TaskHandle* VolumeTask(TrackType type);
    float* VolumeTarget(TrackType type);
    float FadeDuration(TrackType type) const;
    bool IsSilenced(TrackType type) const { return _isMute || IsChannelMuted(type); }

    bool _isMute = false;
    std::vector<engine::Ref<AudioTrack>> _tracks;
    float _saveMusicVolume = 1.0f;
    float _saveAmbientVolume = 1.0f;
    float _saveSfxVolume = 1.0f;
    bool _isMusicMuted = false;
    bool _isAmbientMuted = false;
    bool _isSfxMuted = false;
    // Where a running volume ramp is heading, so a mute in mid-ramp remembers that value.
    float _musicVolumeTarget = 1.0f;
    float _ambientVolumeTarget = 1.0f;
    bool _isPlayingMusic = false;
    bool _isPlayingAmbient = false;
    bool _isPlayingMusicList = false;
    engine::Ref<AudioTrack> _musicTrack;
    engine::Ref<AudioTrack> _ambientTrack;
    engine::TaskHandle _currentMusicTask;
    engine::TaskHandle _currentAmbientTask;
    engine::TaskHandle _currentMusicVolumeTask;
    engine::TaskHandle _currentAmbientVolumeTask;
    int _musicList = -1;  // index into _musicLists, -1 for none
    engine::TaskHandle _musicListTask;
    std::vector<engine::Ref<AudioSfx>> _loopSfx;
};

}  // namespace freefall
