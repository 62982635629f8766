/*
 * Picks which clip a sound plays next. NextClip gives a single sound its one clip and sends a
 * multi sound to one of three pickers, which keep their place between calls in an index, a pool of
 * eligible clips and the last clip drawn. OnEnable resets that state. Its pool is a copy, so later
 * edits to the clip list reach the pool only through a new OnEnable or a refill.
 */
#include "audio/AudioData.h"

#include <algorithm>

#include "engine/Random.h"

namespace VelmoraTools {

AudioData::AudioData(std::string name) {
    SetName(std::move(name));
    OnEnable();
}

void AudioData::SetName(std::string name) {
    m_name = std::move(name);
    m_id = m_name;
    std::replace(m_id.begin(), m_id.end(), ' ', '_');
}

void AudioData::OnEnable() {
    _currentAudioClipIndex = 0;
    _availableAudioClips = audioClips;
    _previousAudioClip.reset();
}

AudioData::Clip AudioData::GetAudioClipInOrder() {
    if (audioClips.empty()) return nullptr;
    // The index already wraps after each pick, so three clips give 0, 1, 2, 0; this check covers a
    // list that has shrunk since.
    if (_currentAudioClipIndex < 0 || _currentAudioClipIndex >= static_cast<int>(audioClips.size())) {
        _currentAudioClipIndex = 0;
    }
    Clip clip = audioClips[static_cast<size_t>(_currentAudioClipIndex)];
    ++_currentAudioClipIndex;
    if (_currentAudioClipIndex >= static_cast<int>(audioClips.size())) _currentAudioClipIndex = 0;
    return clip;
}

AudioData::Clip AudioData::GetRandomAudioClip() {
    if (audioClips.empty()) return nullptr;
    return audioClips[static_cast<size_t>(
        engine::Random::Shared().Range(0, static_cast<int>(audioClips.size())))];
}

AudioData::Clip AudioData::GetRandomAudioClipWithoutRepetition() {
    // Empty when clips were added after enabling, or after the first draw of a single
    // clip: refill, and let a lone clip follow itself rather than play nothing.
    if (_availableAudioClips.empty()) {
        for (const Clip& clip : audioClips) {
            if (clip != _previousAudioClip) _availableAudioClips.push_back(clip);
        }
        if (_availableAudioClips.empty() && _previousAudioClip) {
            _availableAudioClips.push_back(_previousAudioClip);
            _previousAudioClip.reset();
        }
    }
    if (_availableAudioClips.empty()) return nullptr;
    const size_t drawn =
        static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(_availableAudioClips.size())));
    Clip clip = _availableAudioClips[drawn];
    _availableAudioClips.erase(_availableAudioClips.begin() + static_cast<std::ptrdiff_t>(drawn));
    // The clip held out by the last draw becomes eligible again only after this one: with A, B and
    // C, drawing B leaves A and C, and drawing A next leaves C and B.
    if (_previousAudioClip) _availableAudioClips.push_back(_previousAudioClip);
    _previousAudioClip = clip;
    return clip;
}

AudioData::Clip AudioData::NextClip() {
    if (!multi) return audioClip;
    switch (shuffleMode) {
        case ShuffleModes::Order:
            return GetAudioClipInOrder();
        case ShuffleModes::Random:
            return GetRandomAudioClip();
        case ShuffleModes::RandomWithoutRepetitions:
            return GetRandomAudioClipWithoutRepetition();
    }
    return GetAudioClipInOrder();
}

}  // namespace VelmoraTools
