#pragma once
// Reads level sequences and level records from JSON data assets.
//
// A record:   {"type": "SceneLevelData", "m_id": "Forest", "m_sceneIndex": 2}
//             {"type": "TemplateLevelData", "m_id": "Bonus", "m_levelRef": "BonusLevel"}
// A sequence: {"type": "LevelSequenceByLoop", "records": {"Forest": {...}, ...},
//              "m_levelsData": ["Forest", {...an inline record...}], "m_resetIndex": 0}
//   "LevelSequenceByLoopAndHub" adds "m_hubData"; "LevelSequenceByLoopAndStep" has
//   "m_defaultlevel", "m_seed" and "m_loops": [{"m_levelMin": 0, "m_steps": [{"m_levels": [...]}]}].
// Where a record is expected, a string names an entry of "records" (which share one
// record, as authored assets do) and an object is a record of its own. A record in
// "records" takes its key as id unless it gives "m_id". "m_levelRef" names a level
// template: resolved at once when a resolver is given, else looked up by name among
// the level manager's registered templates when the level loads.
//
// A missing or bad file logs one error line naming the file and the problem, and
// gives null: nothing half-read is handed out.
#include <functional>
#include <memory>
#include <string>

#include "levels/LevelData.h"
#include "levels/LevelSequence.h"

namespace engine {
class SceneObject;
}

namespace VelmoraTools {

class LevelAssetLoader {
public:
    using TemplateResolver = std::function<engine::SceneObject*(const std::string& name)>;

    static std::shared_ptr<LevelSequence> LoadSequenceFile(const std::string& path,
                                                           const TemplateResolver& resolver = {});
    // `source` names the text in the error line.
    static std::shared_ptr<LevelSequence> LoadSequenceText(const std::string& text, const std::string& source,
                                                           const TemplateResolver& resolver = {});

    static std::shared_ptr<LevelData> LoadRecordFile(const std::string& path,
                                                     const TemplateResolver& resolver = {});
    static std::shared_ptr<LevelData> LoadRecordText(const std::string& text, const std::string& source,
                                                     const TemplateResolver& resolver = {});
};

}  // namespace VelmoraTools
