#pragma once
// Reads level designs from JSON data assets (content/levels/, format in
// docs/level-format.md):
//
//   {"records": {"jetLeft": {"type": "FreeFallObstacle", "_type": "Jet", "_position": [-3, 0, 0]}},
//    "phases": [{"type": "FreeFallingPhase", "Duration": 10,
//                "_elements": [{"Delay": 1, "_freeFallObstacle": "jetLeft"}]},
//               {"type": "BasicPhase", "Duration": 2}]}
//
// Where a record is expected, a string names an entry of "records" (every use shares
// that one record, cursor included) and an object is a record of its own.
//
// The older phase records, which stand in no design, are files of their own:
//
//   {"type": "ShootingPhase", "_loop": false,
//    "_elements": [{"EnemyType": "TypeB", "DelayBounds": [0.5, 1]}]}
//   {"type": "FreeFallPhase", "_loop": true,
//    "_elements": [{"IsRandom": true, "_randomMinBounds": [-3, -3], "_randomMaxBounds": [3, 3]}]}
//
// A missing or bad file logs one error line naming the file and the problem and gives
// null: a design (or record) is taken whole or not at all.
#include <memory>
#include <string>

#include "game/FreeFallPhase.h"
#include "game/LD.h"
#include "game/ShootingPhase.h"

namespace freefall {

class LevelDesignLoader {
public:
    static std::shared_ptr<LD> LoadFile(const std::string& path);
    // `source` names the text in the error line.
    static std::shared_ptr<LD> LoadText(const std::string& text, const std::string& source);
    static std::shared_ptr<ShootingPhase> LoadShootingPhaseFile(const std::string& path);
    static std::shared_ptr<ShootingPhase> LoadShootingPhaseText(const std::string& text,
                                                                const std::string& source);
    static std::shared_ptr<FreeFallPhase> LoadFreeFallPhaseFile(const std::string& path);
    static std::shared_ptr<FreeFallPhase> LoadFreeFallPhaseText(const std::string& text,
                                                                const std::string& source);

    // content/levels/<name>.json of the shipped content.
    static std::string ContentFile(const std::string& name);
};

}  // namespace freefall
