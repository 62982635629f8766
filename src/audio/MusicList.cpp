/*
 * Steps through a list of shared clips in a circle and can redraw their order.
 */
#include "audio/MusicList.h"

#include "engine/Random.h"

namespace freefall {

std::shared_ptr<engine::AudioClip> MusicList::NextMusic() {
    if (_audioClips.empty()) return nullptr;
    const int count = static_cast<int>(_audioClips.size());
    // The starting index of -1 becomes 0, the first clip.
    _currentIndex = (_currentIndex + 1) % count;
    // The remainder keeps its sign: with 3 clips, -5 gives -1 and then 2.
    if (_currentIndex < 0) _currentIndex += count;
    return _audioClips[static_cast<size_t>(_currentIndex)];
}

void MusicList::Shuffle() {
    std::vector<std::shared_ptr<engine::AudioClip>> remaining = std::move(_audioClips);
    std::vector<std::shared_ptr<engine::AudioClip>> shuffled;
    shuffled.reserve(remaining.size());
    engine::Random& random = engine::Random::Shared();
    while (!remaining.empty()) {
        const int index = random.Range(0, static_cast<int>(remaining.size()));
        // Each drawn clip leaves the remaining list, so none is repeated or lost.
        shuffled.push_back(std::move(remaining[static_cast<size_t>(index)]));
        remaining.erase(remaining.begin() + index);
    }
    _audioClips = std::move(shuffled);
}

}  // namespace freefall
