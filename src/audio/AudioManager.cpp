/*
 * Builds pools of AudioObject players from the authored channel entries and sends play requests to
 * them. Identifier and enumeration calls are first resolved to a shared AudioData, then handed to
 * the overload that takes the asset. Play uses the next player in the rotation of the first pool
 * with the asset's channel, while Pause, Resume and Stop search the pools for a player holding
 * that very asset. Volume, mute and stop-all walk _allAudioObjects instead, which can also hold
 * players from outside the pools. Until BuildPools has run, no asset or pool player can be found.
 */
#include "audio/AudioManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/PoolStats.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace VelmoraTools {

AudioManager::AudioManager(std::vector<ChannelData> entries, float volume)
    : globalVolume(volume), channelsData(std::move(entries)) {}

void AudioManager::OnCreate() {
    // Registration has to come first because the check below reads Instance(): only the manager
    // that became the instance goes on to create pool objects.
    Singleton<AudioManager>::OnCreate();
    // A second manager is turned away by the registration; it builds nothing.
    if (Instance() != this) return;
    BuildPools();
}

void AudioManager::OnDestroy() {
    Singleton<AudioManager>::OnDestroy();
    RetireStats();
}

// Covers a manager that is deleted without OnDestroy. If OnDestroy has already run, the owner is
// null and this second call returns at once.
AudioManager::~AudioManager() {
    RetireStats();
}

// The report callback added in BuildPools captures this, so it must be removed before the
// manager's memory goes. Clearing the owner makes a repeated call do nothing.
void AudioManager::RetireStats() {
    if (m_statsOwner != this) return;
    engine::PoolStats::Remove(m_statsSource);
    m_statsSource = 0;
    m_statsOwner = nullptr;
}

void AudioManager::BuildPools() {
    // A second run would create another set of players and another report entry.
    if (m_built) return;
    m_built = true;
    for (const ChannelData& entry : channelsData) {
        for (const std::shared_ptr<AudioData>& data : entry.audioDataList) {
            // Empty slots are dropped here, so Find can dereference what it walks without a check.
            // A sound listed by two entries is stored twice, which does not change the result of
            // Find because the first match wins.
            if (data) _allAudioData.push_back(data);
        }
    }
    for (const ChannelData& entry : channelsData) {
        // A pool's channel is its sounds'; without any sound there is nothing to take it from.
        auto first = std::find_if(entry.audioDataList.begin(), entry.audioDataList.end(),
                                  [](const std::shared_ptr<AudioData>& data) { return data != nullptr; });
        if (first == entry.audioDataList.end()) {
            engine::Log::Warning(
                "(AudioManager) channel entry \"{0}\" has no sounds: no pool is made for it.", entry.name);
            continue;
        }
        // The first non-null sound decides the channel of the whole pool. Play compares that with
        // the asset's own channel, so a sound of another channel in this list is not served by
        // this pool.
        const Channels channel = (*first)->channel;
        engine::SceneObject& group = GetWorld().CreateObject(entry.name, &Owner());
        // Zero and negative counts become one player and 5000 becomes 999, so a pool that is made
        // has at least one player.
        const int count = std::clamp(entry.maxAudioSources, 1, MAX_AUDIO_SOURCES);
        Channel pool;
        pool.channel = channel;
        pool.name = entry.name;
        for (int number = 1; number <= count; ++number) {
            engine::SceneObject& object =
                GetWorld().CreateObject(fmt::format("{0}_{1}", entry.name, number), &group);
            AudioObject& player = object.AddComponent<AudioObject>();
            player.canOverride = entry.canOverride;
            player.channel = channel;
            pool.audioObjects.PushBack(engine::Ref<AudioObject>(&player));
            // Puts the player in the list that ChangeVolume, Mute and StopAll walk, and sets its
            // registered flag so that it does not register itself again.
            AddAudioObject(player);
        }
        _channels.push_back(std::move(pool));
    }
    m_statsOwner = this;
    m_statsSource = engine::PoolStats::Add([this](std::vector<engine::PoolStats::Mark>& marks) {
        for (const Channel& pool : _channels)
            marks.push_back(
                {fmt::format("{0} (AudioManager)", pool.name), pool.highWater, pool.audioObjects.Count()});
    });
}

// Recounts the whole pool after a start, so the player just started is included once its source
// reports playing. Only the maximum is kept: counts of 2, 3 and 1 after three starts leave
// highWater at 3.
void AudioManager::NoteSounding(Channel& pool) {
    size_t sounding = 0;
    for (size_t i = 0; i < pool.audioObjects.Count(); ++i) {
        if (const AudioObject* player = pool.audioObjects[i].Get(); player != nullptr && player->IsPlaying())
            ++sounding;
    }
    pool.highWater = std::max(pool.highWater, sounding);
}

void AudioManager::AddAudioObject(AudioObject& audioObject) {
    // Set ahead of the duplicate check, so a player that is already listed is marked too.
    audioObject.m_registered = true;
    for (const engine::Ref<AudioObject>& known : _allAudioObjects) {
        if (known.Get() == &audioObject) return;
    }
    _allAudioObjects.emplace_back(&audioObject);
}

std::shared_ptr<AudioData> AudioManager::Find(std::string_view id) const {
    for (const std::shared_ptr<AudioData>& data : _allAudioData) {
        if (data->ID() == id) return data;
    }
    return nullptr;
}

// A value without a name skips the lookup and is reported by its number: an SFX value cast from 7
// is shown as "7", while SFX::Laser without an asset is shown as "Laser".
template <class Id>
std::shared_ptr<AudioData> AudioManager::FindByEnum(Id id, std::string_view operation) const {
    const std::string_view name = AudioIdName(id);
    std::shared_ptr<AudioData> data = name.empty() ? nullptr : Find(name);
    if (!data) {
        const std::string shown = name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
        engine::Log::Warning("({0}) {1} AudioData was not found or is not an audio enum value.", operation,
                             shown);
    }
    return data;
}

std::shared_ptr<AudioData> AudioManager::FindById(std::string_view id, std::string_view operation) const {
    std::shared_ptr<AudioData> data = Find(id);
    if (!data) engine::Log::Warning("({0}) {1} AudioData ID was not found.", operation, id);
    return data;
}

void AudioManager::Play(const std::shared_ptr<AudioData>& data, float volume, float pitch) {
    if (!data) {
        engine::Log::Warning("(Play) null AudioData was not found.");
        return;
    }
    // The first pool whose channel matches settles the request: it either plays and returns, or
    // breaks out to the warning at the end.
    for (Channel& pool : _channels) {
        if (pool.channel != data->channel) continue;
        // Rotation: the player started longest ago goes to the back and plays.
        AudioObject* player = nullptr;
        // Each pass moves the front reference to the back, dead ones included, so the queue keeps
        // its length. With A, B, C queued and A gone, the first pass skips A, the second picks B,
        // and C, A, B remains. Counting down from the pool size ends the search after one full
        // turn when no player is alive.
        for (size_t tries = pool.audioObjects.Count(); tries > 0 && player == nullptr; --tries) {
            engine::Ref<AudioObject> next = pool.audioObjects.PopFront();
            player = next.Get();
            pool.audioObjects.PushBack(std::move(next));
        }
        if (player == nullptr) break;
        player->Play(data, volume, pitch);
        NoteSounding(pool);
        // The sound has already been started on the pool's player at this point; the message does
        // not hold it back.
        if (data->spatialBlend != 0.0f) {
            engine::Log::Warning(
                "You are currently playing a spatialized audio ({0}) without using the method "
                "\"PlaySpatialized\" which can result in weird and unwanted audio behaviours.",
                data->ID());
        }
        return;
    }
    engine::Log::Warning("(Play) {0} AudioData was not found.", data->ID());
}

void AudioManager::Play(std::string_view id, float volume, float pitch) {
    // FindById has already warned when the lookup fails, so a null result ends here without a
    // second message.
    if (auto data = FindById(id, "Play")) Play(data, volume, pitch);
}
void AudioManager::Play(SFX id, float volume, float pitch) {
    if (auto data = FindByEnum(id, "Play")) Play(data, volume, pitch);
}
void AudioManager::Play(Music id, float volume, float pitch) {
    if (auto data = FindByEnum(id, "Play")) Play(data, volume, pitch);
}

void AudioManager::PlaySpatialized(const std::shared_ptr<AudioData>& data, AudioObject& audioObject,
                                   float volume, float pitch) {
    if (!data) {
        engine::Log::Warning("(Play Spatialized) null AudioData was not found.");
        return;
    }
    // Goes past the rotation and the high-water count. Pause, Resume and Stop search only the
    // pools, so they do not find a sound on a player from outside them.
    audioObject.Play(data, volume, pitch);
}
void AudioManager::PlaySpatialized(std::string_view id, AudioObject& audioObject, float volume, float pitch) {
    if (auto data = FindById(id, "Play Spatialized")) PlaySpatialized(data, audioObject, volume, pitch);
}
void AudioManager::PlaySpatialized(SFX id, AudioObject& audioObject, float volume, float pitch) {
    if (auto data = FindByEnum(id, "Play Spatialized")) PlaySpatialized(data, audioObject, volume, pitch);
}
void AudioManager::PlaySpatialized(Music id, AudioObject& audioObject, float volume, float pitch) {
    if (auto data = FindByEnum(id, "Play Spatialized")) PlaySpatialized(data, audioObject, volume, pitch);
}

// Compares assets by address, not by identifier, so two separately loaded copies of one asset do
// not match each other. Unlike Play, the search continues into later pools of the same channel.
// When several players hold the sound, the first in the current queue order wins, and rotation
// changes that order: once A has played from A, B, C, the order is B, C, A.
AudioObject* AudioManager::FindPlayer(const AudioData& data, Match match) const {
    for (const Channel& pool : _channels) {
        if (pool.channel != data.channel) continue;
        for (size_t index = 0; index < pool.audioObjects.Count(); ++index) {
            AudioObject* player = pool.audioObjects[index].Get();
            if (player == nullptr || player->currentAudioData.get() != &data) continue;
            // A player keeps its data after the sound ends; only a live sound is a match.
            const bool matches = match == Match::Playing  ? player->IsPlaying()
                                 : match == Match::Paused ? player->IsPaused()
                                                          : player->IsPlaying() || player->IsPaused();
            if (matches) return player;
        }
    }
    return nullptr;
}

void AudioManager::Pause(const std::shared_ptr<AudioData>& data) {
    if (!data)
        return engine::Log::Warning("(Pause) null AudioData was not found or was not currently playing.");
    if (AudioObject* player = FindPlayer(*data, Match::Playing)) return player->Pause();
    engine::Log::Warning("(Pause) {0} AudioData was not found or was not currently playing.", data->ID());
}
void AudioManager::Pause(std::string_view id) {
    if (auto data = FindById(id, "Pause")) Pause(data);
}
void AudioManager::Pause(SFX id) {
    if (auto data = FindByEnum(id, "Pause")) Pause(data);
}
void AudioManager::Pause(Music id) {
    if (auto data = FindByEnum(id, "Pause")) Pause(data);
}

void AudioManager::Resume(const std::shared_ptr<AudioData>& data) {
    if (!data)
        return engine::Log::Warning("(Resume) null AudioData was not found or was not currently playing.");
    // Only a paused player is accepted here, so the branch of AudioObject::Resume that starts a
    // stopped sound is for direct callers.
    if (AudioObject* player = FindPlayer(*data, Match::Paused)) return player->Resume();
    engine::Log::Warning("(Resume) {0} AudioData was not found or was not currently playing.", data->ID());
}
void AudioManager::Resume(std::string_view id) {
    if (auto data = FindById(id, "Resume")) Resume(data);
}
void AudioManager::Resume(SFX id) {
    if (auto data = FindByEnum(id, "Resume")) Resume(data);
}
void AudioManager::Resume(Music id) {
    if (auto data = FindByEnum(id, "Resume")) Resume(data);
}

void AudioManager::Stop(const std::shared_ptr<AudioData>& data) {
    if (!data)
        return engine::Log::Warning("(Stop) null AudioData was not found or was not currently playing.");
    if (AudioObject* player = FindPlayer(*data, Match::PlayingOrPaused)) return player->Stop();
    engine::Log::Warning("(Stop) {0} AudioData was not found or was not currently playing.", data->ID());
}
void AudioManager::Stop(std::string_view id) {
    if (auto data = FindById(id, "Stop")) Stop(data);
}
void AudioManager::Stops(SFX id) {
    if (auto data = FindByEnum(id, "Stop")) Stop(data);
}
void AudioManager::Stops(Music id) {
    if (auto data = FindByEnum(id, "Stop")) Stop(data);
}

void AudioManager::StopAll() {
    for (const engine::Ref<AudioObject>& player : _allAudioObjects) {
        if (AudioObject* alive = player.Get()) alive->Stop();
    }
}

void AudioManager::ChangeVolume(float volume) {
    // Stored before the walk because AudioObject::Play reads globalVolume, so sounds started later
    // use the same level as those adjusted now. A request for 1.5 is stored and passed on as 1.0.
    globalVolume = std::clamp(volume, 0.0f, 1.0f);
    for (const engine::Ref<AudioObject>& player : _allAudioObjects) {
        if (AudioObject* alive = player.Get()) alive->ChangeVolume(globalVolume);
    }
}

void AudioManager::Mute(Channels channel, bool mute) {
    for (const engine::Ref<AudioObject>& player : _allAudioObjects) {
        AudioObject* alive = player.Get();
        // The test uses the player's own channel, set when it was pooled or registered, not the
        // channel of the sound it holds.
        if (alive != nullptr && alive->channel == channel) alive->Mute(mute);
    }
}

void AudioManager::MuteAllChannels(bool mute) {
    for (const engine::Ref<AudioObject>& player : _allAudioObjects) {
        if (AudioObject* alive = player.Get()) alive->Mute(mute);
    }
}

}  // namespace VelmoraTools
