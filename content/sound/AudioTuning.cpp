/*
 * Loads the audio tuning, rejecting files that leave a channel without tracks, and keeps one
 * shared copy.
 */
#include "content/sound/AudioTuning.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Log.h"

namespace freefall {

std::string AudioTuning::ShippedPath() {
    return engine::Application::ContentPath("data/Audio.json");
}

bool AudioTuning::Load(const std::string& path, AudioTuning& out) {
    // Read into a copy, so a failure halfway cannot leave the caller's record partly changed.
    AudioTuning read = out;
    if (!engine::LoadJsonFile(path, read)) return false;
    if (read.musicTracks < 1 || read.ambientTracks < 1) {
        engine::Log::Error("{0}: member 'musicTracks'/'ambientTracks': each channel needs at least one track",
                           path);
        return false;
    }
    out = std::move(read);
    return true;
}

const AudioTuning& AudioTuning::Shipped() {
    // A failed load is ignored here, as the defaults then stand.
    static const AudioTuning tuning = [] {
        AudioTuning loaded;
        Load(ShippedPath(), loaded);
        return loaded;
    }();
    return tuning;
}

}  // namespace freefall
