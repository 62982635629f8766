#pragma once
// Shared by the loader harnesses: the libFuzzer entry point, a quiet log, a check that
// aborts (so the fuzzer and the replay both report it) and the sample records that
// stand for a game's own saves.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"
#include "foundation/ElementSave.h"
#include "foundation/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// The harnesses feed damaged files on purpose; their warnings and information lines
// would only slow the run down (errors still show). FREEFALL_FUZZ_LOG=1 keeps them all,
// for studying a reproducer.
inline void QuietLog() {
    static const bool quiet = [] {
        const char* keep = std::getenv("FREEFALL_FUZZ_LOG");
        if (keep == nullptr || std::string(keep) != "1")
            engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
}

inline std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A broken promise of a loader (what it wrote it cannot read back): abort, so that
// the input becomes a reproducer.
inline void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

struct Level {
    std::string name;
    bool done = false;
    float duration = 0.0f;
};
ENGINE_JSON_RECORD(Level, name, done, duration)

// A save of the shape game code writes: numbers of several widths, text, lists and
// nested records.
class SampleSave : public VelmoraTools::SaveData<SampleSave> {
public:
    int coins = 0;
    uint8_t lives = 3;
    int64_t playTime = 0;
    float score = 0.0f;
    double best = 0.0;
    std::string playerName = "player";
    std::vector<int> stars;
    std::vector<Level> levels;
};
ENGINE_JSON_RECORD(SampleSave, coins, lives, playTime, score, best, playerName, stars, levels)

struct SampleElementSave : VelmoraTools::ElementSave {
    int count = 0;
    bool unlocked = false;
    std::string label;
};
ENGINE_JSON_RECORD(SampleElementSave, count, unlocked, label)

}  // namespace fuzz
