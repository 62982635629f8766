/*
 * Turns level numbers into file names, designs and the order of play. Tuning is checked as a whole
 * before it is accepted, and designs are cached by level together with the text they were parsed
 * from, which is how a changed file is told from an unchanged one. The sequence is built from the
 * same level numbers and names that the scenes are registered under, so a record's scene index
 * leads to the matching level. The start phase is a one-time value, set before the first level
 * load and cleared by the first take.
 */
#include "content/scenes/LevelLibrary.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "game/LD.h"
#include "game/LevelDesignLoader.h"
#include "levels/LevelSequenceByLoopAndStep.h"
#include "levels/SceneLevelData.h"

namespace freefall {

bool LevelsTuning::Load(const std::string& path, LevelsTuning& out) {
    // Filled apart from `out`, so a file refused halfway through the checks changes nothing in the
    // caller's tuning.
    LevelsTuning read;
    if (!engine::LoadJsonFile(path, read)) return false;
    if (read.loopFrom < 1 || read.loopFrom > LevelLibrary::LEVEL_COUNT) {
        engine::Log::Error("Levels: {0}: loopFrom {1} is not a level from 1 to {2}; the defaults stay", path,
                           read.loopFrom, LevelLibrary::LEVEL_COUNT);
        return false;
    }
    for (const int32_t level : read.switchOnAllEnemiesDied) {
        if (level < 1 || level > LevelLibrary::LEVEL_COUNT) {
            engine::Log::Error(
                "Levels: {0}: switchOnAllEnemiesDied names level {1}, not a level from 1 to {2}; the "
                "defaults stay",
                path, level, LevelLibrary::LEVEL_COUNT);
            return false;
        }
    }
    out = std::move(read);
    return true;
}

std::string LevelsTuning::ShippedAssetPath() {
    return engine::Application::ContentPath("data/Levels.json");
}

LevelLibrary::LevelLibrary(std::string levelsFolder, bool hotReload, LevelsTuning tuning)
    : _folder(levelsFolder.empty() ? engine::Application::ContentPath("levels") : std::move(levelsFolder)),
      _hotReload(hotReload),
      _tuning(std::move(tuning)) {}

std::string LevelLibrary::DesignFileName(int level) {
    return fmt::format("Level{:02}.json", level);
}

std::string LevelLibrary::LevelName(int level) {
    return fmt::format("Level{:02}", level);
}

std::string LevelLibrary::DesignPath(int level) const {
    // Only the fixed name is joined to the folder: nothing read from a file ever picks a path.
    return (std::filesystem::path(_folder) / DesignFileName(level)).string();
}

// Without hot reload a cached design returns before the disk is touched. With it the file is read
// each time, and a failed read or parse falls back to the cached design, so null is possible only
// while the level has no cache entry.
std::shared_ptr<LD> LevelLibrary::Design(int level) {
    auto found = _loaded.find(level);
    if (found != _loaded.end() && !_hotReload) return found->second.design;

    const std::string path = DesignPath(level);
    std::string readError;
    const std::optional<std::string> text = engine::FileSystem::ReadText(path, &readError);
    if (!text) {
        if (found == _loaded.end()) return LevelDesignLoader::LoadFile(path);  // logs why
        engine::Log::Error(
            "[LD] could not read level design '{0}': {1}; level {2} keeps its last good design", path,
            readError, level);
        return found->second.design;
    }
    // Returning the same object, not an equal new one, is what preserves the state a design
    // gathers between attempts.
    if (found != _loaded.end() && found->second.text == *text) return found->second.design;

    std::shared_ptr<LD> design = LevelDesignLoader::LoadText(*text, path);
    if (design == nullptr) {
        if (found == _loaded.end()) return nullptr;
        engine::Log::Warning("[LD] level design '{0}' refused; level {1} keeps its last good design", path,
                             level);
        return found->second.design;
    }
    if (found != _loaded.end()) {
        engine::Log::Info("[LD] level design '{0}' changed: level {1} reloaded ({2} phases, {3} s)", path,
                          level, design->nbrPhases(), design->FullDuration());
    }
    // Only a design that parsed is stored. The text of a refused edit is not, so the same broken
    // file is parsed and warned about again at the next load. Replacing the entry drops just the
    // library's share; a holder of the old design keeps it alive.
    _loaded[level] = Loaded{*text, design};
    return design;
}

bool LevelLibrary::SwitchOnAllEnemiesDied(int level) const {
    const std::vector<int32_t>& levels = _tuning.switchOnAllEnemiesDied;
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

std::shared_ptr<VelmoraTools::LevelSequenceByLoopAndStep> LevelLibrary::MakeSequence() const {
    using Sequence = VelmoraTools::LevelSequenceByLoopAndStep;
    Sequence::Records records;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        auto record = std::make_shared<VelmoraTools::SceneLevelData>();
        record->SetId(LevelName(level));
        record->SetSceneIndex(level);
        records.push_back(std::move(record));
    }
    // First pass: one step per level, so indices 0..11 give the levels in order.
    std::vector<Sequence::Step> inOrder;
    for (const auto& record : records) inOrder.emplace_back(Sequence::Records{record});
    // Then one step holding the late levels: each block of them comes in a new order.
    const int loopFrom = std::clamp(_tuning.loopFrom, 1, LEVEL_COUNT);
    // Level numbers are 1-based and records 0-based: with loopFrom 7 the copy starts at records[6]
    // and takes levels 7 to 12. The clamp keeps the start inside the list even for a tuning that
    // did not come through Load.
    Sequence::Records late(records.begin() + (loopFrom - 1), records.end());

    auto sequence = std::make_shared<Sequence>();
    sequence->SetDefaultLevel(records.front());
    sequence->SetSeed(_tuning.seed);
    // The second loop is given 12, the first index after the single-level steps 0 to 11.
    sequence->SetLoops({Sequence::Loop(0, std::move(inOrder)),
                        Sequence::Loop(LEVEL_COUNT, {Sequence::Step(std::move(late))})});
    return sequence;
}

// The first call returns the phase and leaves -1, so later level loads start normally. The level
// scene calls it only after its design has loaded, so a level that is not built does not use the
// phase up.
int32_t LevelLibrary::TakeStartPhase() {
    return std::exchange(_startPhase, -1);
}

}  // namespace freefall
