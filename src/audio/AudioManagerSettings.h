#pragma once
// The sound manager's authored setup as JSON: its global volume and its channel
// entries, each naming its sounds by data asset file in the same folder:
//
//     {"globalVolume": 1.0,
//      "channelsData": [{"name": "SFX", "maxAudioSources": 8, "canOverride": true,
//                        "audioDataList": ["Laser", "PowerUp"]}]}
//
// "Laser" is the asset "Laser.json" beside this file. The setup is refused whole, with
// one error line naming the file and the problem, when it or any asset it names is bad.
#include <optional>
#include <string>
#include <vector>

#include "audio/ChannelData.h"
#include "engine/Json.h"

namespace VelmoraTools {

struct AudioManagerSettings {
    float globalVolume = 1.0f;
    std::vector<ChannelData> channelsData;

    static std::optional<AudioManagerSettings> LoadFile(const std::string& path);
    // Assets are read from `assetFolder`; `source` names the text in the error line.
    static std::optional<AudioManagerSettings> LoadText(const std::string& text, const std::string& source,
                                                        const std::string& assetFolder);
};

}  // namespace VelmoraTools
