/*
 * Loads the design of each level from 1 to LEVEL_COUNT and checks single phases as well as the
 * difficulty curve across levels. Load is the tests' one path to a design: it captures the log
 * while loading, so a logged error fails the test even when a design comes back. Summarise then
 * folds the phase list into counts and seconds, which the tests hold against fixed bounds or
 * against other levels. The obstacle checks take their limits from the loaded plane and player
 * tuning, so a tuning change can fail a level nobody edited.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "content/foes/PlanesTuning.h"
#include "content/player/PlayerTuning.h"
#include "content/scenes/LevelLibrary.h"
#include "game/FogPhase.h"
#include "game/FreeFallingPhase.h"
#include "game/LD.h"
#include "game/LevelInfo.h"
#include "game/ShootPhase.h"
#include "world/ObstaclePlane.h"

using freefall::FogPhase;
using freefall::FreeFallingPhase;
using freefall::LD;
using freefall::LevelLibrary;
using freefall::ShootPhase;

namespace {

// What a design asks of the level: counted over its phases.
struct Summary {
    int shootPhases = 0;
    int fallPhases = 0;
    int fogPhases = 0;
    int pauses = 0;
    int enemies = 0;
    int obstacles = 0;
    // The largest single shoot phase, not a total: waves of 3 and 5 give 5 here and 8 in enemies.
    int biggestWave = 0;
    float phaseSeconds = 0.0f;
    float fallSeconds = 0.0f;

    // How thickly the obstacles come while falling.
    float ObstacleRate() const { return fallSeconds > 0.0f ? obstacles / fallSeconds : 0.0f; }
};

// Each phase is counted under the first kind its cast matches, and its Duration always goes into
// phaseSeconds. A 10 s fall phase with 20 obstacles and a 5 s pause give phaseSeconds 15,
// fallSeconds 10 and an ObstacleRate of 2 per second. The phase pointers must not be null.
Summary Summarise(const LD& design) {
    Summary summary;
    for (const auto& phase : design.phases) {
        summary.phaseSeconds += phase->Duration;
        if (auto shoot = std::dynamic_pointer_cast<ShootPhase>(phase)) {
            ++summary.shootPhases;
            summary.enemies += shoot->nbrElements();
            summary.biggestWave = std::max(summary.biggestWave, shoot->nbrElements());
        } else if (auto fall = std::dynamic_pointer_cast<FreeFallingPhase>(phase)) {
            ++summary.fallPhases;
            summary.obstacles += fall->nbrElements();
            summary.fallSeconds += fall->Duration;
        } else if (std::dynamic_pointer_cast<FogPhase>(phase)) {
            ++summary.fogPhases;
        } else {
            // Whatever is not a shoot, fall or fog phase lands here, so a new phase type would
            // count as a pause until it gets its own branch.
            ++summary.pauses;
        }
    }
    return summary;
}

class ShippedLevelsTest : public ::testing::Test {
protected:
    // Uses EXPECT because a fatal ASSERT cannot sit in a function that returns a value. The caller
    // must therefore check the pointer for null itself.
    std::shared_ptr<LD> Load(int level) {
        // Opened before the load so that the errors Design logs are caught.
        LogCapture log;
        auto design = library.Design(level);
        // The message is evaluated only when the check fails, so Errors()[0] is read only when
        // there is an error.
        EXPECT_TRUE(log.Errors().empty()) << LevelLibrary::DesignFileName(level) << ": " << log.Errors()[0];
        return design;
    }
    LevelLibrary library{"", false, {}};
};

}  // namespace

TEST_F(ShippedLevelsTest, EveryDesignLoadsAndItsDurationIsItsPhasesWithinTheLevelLength) {
    for (int level = 1; level <= LevelLibrary::LEVEL_COUNT; ++level) {
        SCOPED_TRACE(LevelLibrary::DesignFileName(level));
        const auto design = Load(level);
        ASSERT_NE(design, nullptr);
        const Summary summary = Summarise(*design);
        EXPECT_FLOAT_EQ(design->FullDuration(), summary.phaseSeconds);
        // Both limits are inclusive: exactly 45 or 90 seconds passes.
        EXPECT_GE(design->FullDuration(), 45.0f);
        EXPECT_LE(design->FullDuration(), 90.0f);
    }
}

TEST_F(ShippedLevelsTest, EveryPhaseFitsWhatItSpawnsInItsTime) {
    // An obstacle grows in, then leaves: it must be gone before its phase ends, since the
    // next fall phase takes back whatever planes are still out.
    const freefall::PlanesTuning planes = freefall::PlanesTuning::Load();
    using EObstacleType = FreeFallingPhase::FreeFallingPhaseElement::EObstacleType;
    // The time an obstacle needs after spawning: its grow-in plus the time to disappear. Only Jet
    // has its own grow-in here; other types take the propeller's.
    auto flight = [&](EObstacleType type) {
        const float growIn =
            type == EObstacleType::Jet ? planes.jet.scaleInTime : planes.propeller.scaleInTime;
        return growIn + freefall::ObstaclePlane::DISAPPEAR_TIME;
    };
    // Every obstacle aims at a spot the diver can steer to (or away from).
    const freefall::PlayerTuning::Steering box = freefall::PlayerTuning::Load().steering;
    for (int level = 1; level <= LevelLibrary::LEVEL_COUNT; ++level) {
        SCOPED_TRACE(LevelLibrary::DesignFileName(level));
        const auto design = Load(level);
        ASSERT_NE(design, nullptr);
        for (int index = 0; index < design->nbrPhases(); ++index) {
            SCOPED_TRACE(index);
            const auto& phase = design->phases[static_cast<size_t>(index)];
            if (auto fall = std::dynamic_pointer_cast<FreeFallingPhase>(phase)) {
                ASSERT_GT(fall->nbrElements(), 0);
                // Runs along the phase as the spawn time of the current element. Each Delay is
                // added after the check, so it is the gap to the next element. If the first delay
                // were 1 s and the elements had delays 2 and 3, they would be checked at 1 s and 3
                // s, and the last delay would not matter.
                float spawnAt = freefall::LevelInfo::FIRST_OBSTACLE_DELAY;
                for (const auto& element : fall->Elements()) {
                    // The small slack absorbs float rounding from summing the delays, so an
                    // obstacle that ends exactly with its phase passes.
                    EXPECT_LE(spawnAt + flight(element.ObstacleType()), fall->Duration + 1e-3f);
                    spawnAt += element.Delay;
                    // The two obstacle looks; the third type only repeats the second.
                    EXPECT_NE(element.ObstacleType(), EObstacleType::Chopper);
                    EXPECT_GE(element.Position().x, box.clampX[0]);
                    EXPECT_LE(element.Position().x, box.clampX[1]);
                    EXPECT_GE(element.Position().z, box.clampZ[0]);
                    EXPECT_LE(element.Position().z, box.clampZ[1]);
                }
            } else if (auto shoot = std::dynamic_pointer_cast<ShootPhase>(phase)) {
                EXPECT_GT(shoot->nbrElements(), 0);
                EXPECT_GE(shoot->Duration, 10.0f) << "time to aim at the wave";
            } else if (auto fog = std::dynamic_pointer_cast<FogPhase>(phase)) {
                EXPECT_GT(fog->FogDurationTime(), 0.0f);
                EXPECT_GT(fog->FogDensity(), 0.0f);
            }
        }
    }
}

TEST_F(ShippedLevelsTest, TheLevelsGrowHarderAlongTheCurve) {
    // One slot more than there are levels, so a level number is its own index; slot 0 stays
    // unused.
    Summary at[LevelLibrary::LEVEL_COUNT + 1];
    for (int level = 1; level <= LevelLibrary::LEVEL_COUNT; ++level) {
        const auto design = Load(level);
        ASSERT_NE(design, nullptr) << level;
        at[level] = Summarise(*design);
    }
    // Level 1 teaches steering alone; level 2 brings the first small wave.
    EXPECT_EQ(at[1].shootPhases, 0);
    EXPECT_EQ(at[1].fogPhases, 0);
    EXPECT_GT(at[1].obstacles, 0);
    EXPECT_GT(at[2].shootPhases, 0);
    // Limits each wave to three enemies, not the level's total.
    EXPECT_LE(at[2].biggestWave, 3);
    // Fog from level 4 on, never before.
    for (int level = 1; level < 4; ++level) EXPECT_EQ(at[level].fogPhases, 0) << level;
    EXPECT_GT(at[4].fogPhases, 0);
    // The last levels mix every kind of phase, densely.
    for (int level = 10; level <= LevelLibrary::LEVEL_COUNT; ++level) {
        EXPECT_GT(at[level].fallPhases, 1) << level;
        EXPECT_GT(at[level].shootPhases, 1) << level;
        EXPECT_GT(at[level].fogPhases, 0) << level;
        EXPECT_GT(at[level].pauses, 0) << level;
        // Strictly more than double: if level 1 threw 0.5 obstacles per second, these levels would
        // need more than 1.
        EXPECT_GT(at[level].ObstacleRate(), 2.0f * at[1].ObstacleRate()) << level;
        EXPECT_GT(at[level].enemies, 2 * at[3].enemies) << level;
    }
}

TEST_F(ShippedLevelsTest, WaveClearedLevelsSitInTheMiddleOfTheCurve) {
    freefall::LevelsTuning tuning;
    ASSERT_TRUE(freefall::LevelsTuning::Load(freefall::LevelsTuning::ShippedAssetPath(), tuning));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(tuning.switchOnAllEnemiesDied.empty());
    // Carries the loaded tuning for the two checks at the end; the designs still come from the
    // fixture's own library.
    LevelLibrary shipped("", false, tuning);
    for (const int level : tuning.switchOnAllEnemiesDied) {
        EXPECT_GE(level, 4);
        EXPECT_LE(level, 9);
        const auto design = Load(level);
        ASSERT_NE(design, nullptr);
        EXPECT_GT(Summarise(*design).shootPhases, 0) << "level " << level << " has a wave to clear";
    }
    EXPECT_FALSE(shipped.SwitchOnAllEnemiesDied(1));
    EXPECT_FALSE(shipped.SwitchOnAllEnemiesDied(12));
}
