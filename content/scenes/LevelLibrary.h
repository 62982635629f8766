#pragma once
// The shipped levels as the game's scenes see them, one library per world: where each
// level's design file lies (content/levels/LevelNN.json, or the same fixed names in a
// folder given at start), the design last read for each level, the per-level values of
// the level run (content/data/Levels.json) and the level sequence over them.
//
// A design is read once and kept, so its element cursors carry over between attempts.
// With hot reload on (developer builds) the file is read again at every level load: an
// unchanged file keeps the loaded design, a changed one replaces it with a log line, and
// a broken edit is refused (the loader names the file and the problem) while the last
// good design stays.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "engine/Json.h"

namespace VelmoraTools {
class LevelSequenceByLoopAndStep;
}

namespace freefall {

class LD;

// The authored values of content/data/Levels.json.
struct LevelsTuning {
    // Seed of the shuffles once the twelve levels have been played.
    int32_t seed = 1618;
    // 1-based level from which the sequence loops, shuffled, after the last level.
    int32_t loopFrom = 7;
    // 1-based levels whose shoot phases end once their wave is dead, not on time.
    std::vector<int32_t> switchOnAllEnemiesDied{5, 6, 7};

    // Reads the file into `out`; a missing or malformed file, or a level number outside
    // the shipped levels, is logged and leaves the defaults in place.
    static bool Load(const std::string& path, LevelsTuning& out);
    static std::string ShippedAssetPath();
};

ENGINE_JSON_RECORD(LevelsTuning, seed, loopFrom, switchOnAllEnemiesDied)

class LevelLibrary {
public:
    static constexpr int LEVEL_COUNT = GameScenes::LEVEL_COUNT;

    // `levelsFolder` empty: the content's levels folder.
    LevelLibrary(std::string levelsFolder, bool hotReload, LevelsTuning tuning);

    // The design file of a 1-based level: always LevelNN.json directly inside the folder.
    std::string DesignPath(int level) const;
    static std::string DesignFileName(int level);
    // Record id and scene name of a 1-based level ("Level01").
    static std::string LevelName(int level);

    // The level's design for this load (see the header comment); null when no good
    // design was ever read.
    std::shared_ptr<LD> Design(int level);
    bool SwitchOnAllEnemiesDied(int level) const;
    // A sequence over one scene record per level: the levels in order, then blocks of
    // the levels from `loopFrom` on, each block in its own seeded order.
    std::shared_ptr<VelmoraTools::LevelSequenceByLoopAndStep> MakeSequence() const;

    // The phase the first level load starts at (-1: the start screen); handed out once.
    void SetStartPhase(int32_t phase) { _startPhase = phase; }
    int32_t TakeStartPhase();

    bool HotReload() const { return _hotReload; }
    const std::string& Folder() const { return _folder; }
    const LevelsTuning& Tuning() const { return _tuning; }

private:
    struct Loaded {
        std::string text;
        std::shared_ptr<LD> design;
    };

    std::string _folder;
    bool _hotReload = false;
    LevelsTuning _tuning;
    int32_t _startPhase = -1;
    std::map<int, Loaded> _loaded;
};

}  // namespace freefall
