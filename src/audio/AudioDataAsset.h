#pragma once
// Sound data assets as JSON, one asset per file; the asset's name is the file's
// name without ".json" ("Big Boom.json" is "Big Boom", identifier Big_Boom):
//
//     {"multi": true, "shuffleMode": "RandomWithoutRepetitions",
//      "audioClips": ["laser-a.ogg", {"generator": "sine", "frequency": 880, "seconds": 0.2}],
//      "channel": "SFX", "volume": 0.8, "pitch": 1.0, "spatialBlend": 0.0}
//
// A clip is null (none), an ogg file relative to the asset's folder, or a generated
// clip {"generator": "sine" | "noise" | "silence", "seconds", "frequency", "amplitude",
// "seed", "fade"}. Members left out keep the defaults of a new asset; an unknown member
// is refused, so a misspelt one does not go unnoticed.
//
// A missing or bad file logs one error line naming the file and the problem and gives
// null: nothing half-read is handed out.
#include <memory>
#include <string>

#include "audio/AudioData.h"
#include "engine/Json.h"

namespace VelmoraTools {

class AudioDataAsset {
public:
    static std::shared_ptr<AudioData> LoadFile(const std::string& path);
    // `source` names the text in the error line; ogg clips are looked for in `clipFolder`.
    static std::shared_ptr<AudioData> LoadText(const std::string& text, const std::string& name,
                                               const std::string& source, const std::string& clipFolder);
    static std::shared_ptr<AudioData> FromJson(const engine::OrderedJson& json, const std::string& name,
                                               const std::string& source, const std::string& clipFolder);
};

}  // namespace VelmoraTools
