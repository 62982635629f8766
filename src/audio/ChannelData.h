#pragma once
// One authored pool of the sound manager: its name, how many players it holds,
// whether they may cut their own sound to restart it, and the sounds it plays.
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioData.h"

namespace VelmoraTools {

struct ChannelData {
    std::string name;
    int maxAudioSources = 1;
    bool canOverride = false;
    std::vector<std::shared_ptr<AudioData>> audioDataList;
};

}  // namespace VelmoraTools
