#pragma once
// Plays named sounds through fixed pools of players, one pool per channel entry,
// each used in rotation: the least recently started player is reused. A sound is
// addressed by its data asset, by its identifier (the asset's name with spaces as
// underscores) or by an enumeration value whose name is that identifier. Lookups
// that fail say so in one warning and change nothing.
//
// The pools are built once, when the manager is created, from `channelsData`; pass
// the authored entries to the constructor (AddComponent<AudioManager>(entries, volume)).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioData.h"
#include "audio/AudioIds.h"
#include "audio/AudioObject.h"
#include "audio/ChannelData.h"
#include "audio/Channels.h"
#include "engine/Ref.h"
#include "foundation/FifoQueue.h"
#include "foundation/Singleton.h"

namespace VelmoraTools {

class AudioManager : public Core::DesignPatterns::Singleton<AudioManager> {
public:
    static constexpr int MAX_AUDIO_SOURCES = 999;

    struct Channel {
        Channels channel = Channels::SFX;
        FifoQueue<engine::Ref<AudioObject>> audioObjects;
        std::string name;      // the authored entry's
        size_t highWater = 0;  // the most of its players sounding at once
    };

    AudioManager() = default;
    AudioManager(std::vector<ChannelData> entries, float volume);
    ~AudioManager() override;

    float globalVolume = 1.0f;
    std::vector<ChannelData> channelsData;

    void Play(const std::shared_ptr<AudioData>& data, float volume = ASSET_VALUE, float pitch = ASSET_VALUE);
    void Play(std::string_view id, float volume = ASSET_VALUE, float pitch = ASSET_VALUE);
    void Play(SFX id, float volume = ASSET_VALUE, float pitch = ASSET_VALUE);
    void Play(Music id, float volume = ASSET_VALUE, float pitch = ASSET_VALUE);

    // Plays on the caller's own player, which stands where the sound comes from.
    void PlaySpatialized(const std::shared_ptr<AudioData>& data, AudioObject& audioObject,
                         float volume = ASSET_VALUE, float pitch = ASSET_VALUE);
    void PlaySpatialized(std::string_view id, AudioObject& audioObject, float volume = ASSET_VALUE,
                         float pitch = ASSET_VALUE);
    void PlaySpatialized(SFX id, AudioObject& audioObject, float volume = ASSET_VALUE,
                         float pitch = ASSET_VALUE);
    void PlaySpatialized(Music id, AudioObject& audioObject, float volume = ASSET_VALUE,
                         float pitch = ASSET_VALUE);

    // Each affects the first player of the data's channel pools, in pool order, that
    // plays that sound (Pause), has it paused (Resume) or either (Stop).
    void Pause(const std::shared_ptr<AudioData>& data);
    void Pause(std::string_view id);
    void Pause(SFX id);
    void Pause(Music id);
    void Resume(const std::shared_ptr<AudioData>& data);
    void Resume(std::string_view id);
    void Resume(SFX id);
    void Resume(Music id);
    void Stop(const std::shared_ptr<AudioData>& data);
    void Stop(std::string_view id);
    void Stops(SFX id);
    void Stops(Music id);
    void StopAll();

    // Kept within 0..1; sounds playing now follow at once.
    void ChangeVolume(float volume);
    void Mute(Channels channel, bool mute);
    void MuteAllChannels(bool mute);
    // Lets volume, mute and stop-all reach a player outside the pools. Adding twice is harmless.
    void AddAudioObject(AudioObject& audioObject);

    // Null when no asset has that identifier.
    std::shared_ptr<AudioData> Find(std::string_view id) const;
    const std::vector<std::shared_ptr<AudioData>>& AllAudioData() const { return _allAudioData; }
    const std::vector<engine::Ref<AudioObject>>& AllAudioObjects() const { return _allAudioObjects; }
    const std::vector<Channel>& Pools() const { return _channels; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    enum class Match { Playing, Paused, PlayingOrPaused };

    void BuildPools();
    // The asset behind an enumeration value, or null after the warning for `operation`.
    template <class Id>
    std::shared_ptr<AudioData> FindByEnum(Id id, std::string_view operation) const;
    std::shared_ptr<AudioData> FindById(std::string_view id, std::string_view operation) const;
    AudioObject* FindPlayer(const AudioData& data, Match match) const;
    static void NoteSounding(Channel& pool);
    void RetireStats();

    std::vector<Channel> _channels;
    std::vector<std::shared_ptr<AudioData>> _allAudioData;
    std::vector<engine::Ref<AudioObject>> _allAudioObjects;
    bool m_built = false;
    // The pool report's entry for these pools, and the manager that made it (a copy of
    // the component carries both but must not take the original's entry away).
    uint64_t m_statsSource = 0;
    const AudioManager* m_statsOwner = nullptr;
};

}  // namespace VelmoraTools
