#pragma once
// A named sound as authored: one clip, or several picked in order or at random,
// with the channel it plays on and its default volume, pitch and placement.
// Shared between the manager and the players that last played it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/Channels.h"
#include "engine/audio/AudioClip.h"

namespace VelmoraTools {

// Passed as a volume or pitch: the data asset's own value is used.
inline constexpr float ASSET_VALUE = 999.0f;

class AudioData {
public:
    enum class ShuffleModes : int32_t { Order = 0, Random = 1, RandomWithoutRepetitions = 2 };
    using Clip = std::shared_ptr<engine::AudioClip>;

    explicit AudioData(std::string name = "AudioData");

    bool multi = false;
    Clip audioClip;
    ShuffleModes shuffleMode = ShuffleModes::Order;
    std::vector<Clip> audioClips;
    Channels channel = Channels::SFX;
    bool playAtCreation = false;
    bool loop = false;
    float volumeRatio = 1.0f;
    float volume = 1.0f;
    float pitch = 1.0f;
    float spatialBlend = 0.0f;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name);
    // The name with every space replaced by "_"; how sounds are addressed by string.
    const std::string& ID() const { return m_id; }

    // Starts the picking afresh: first clip next, every clip eligible, nothing drawn yet.
    // Call again after changing `audioClips`.
    void OnEnable();

    // Null when the list is empty.
    Clip GetAudioClipInOrder();
    Clip GetRandomAudioClip();
    // Never the clip drawn just before, unless it is the only one.
    Clip GetRandomAudioClipWithoutRepetition();
    // The clip to play next: the single clip, or for `multi` the one `shuffleMode` picks.
    Clip NextClip();

private:
    std::string m_name;
    std::string m_id;
    int _currentAudioClipIndex = 0;
    std::vector<Clip> _availableAudioClips;
    Clip _previousAudioClip;
};

}  // namespace VelmoraTools
