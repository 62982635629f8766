// Level designs: phases wrap around, and the full duration sums every kind.
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "game/FogPhase.h"
#include "game/FreeFallObstacle.h"
#include "game/LD.h"
#include "game/ShootPhase.h"

using namespace freefall;

namespace {

// Phase 0 keeps its default length, which the duration test expects to be 15 s; changing the 10 s
// or 8 s here changes its 33 s total as well.
LD DesignOfThree() {
    LD design;
    design.phases = {std::make_shared<BasicPhase>(), std::make_shared<ShootPhase>(),
                     std::make_shared<FogPhase>()};
    design.phases[1]->Duration = 10.0f;
    design.phases[2]->Duration = 8.0f;
    return design;
}

}  // namespace

TEST(LDTest, GetPhaseWrapsAroundInBothDirections) {
    const LD design = DesignOfThree();
    EXPECT_EQ(design.nbrPhases(), 3);
    struct Case {
        int index;
        int expected;
    };
    // Negative indices need more than a bare remainder: in C++ -1 % 3 is -1, yet index -1 must
    // give phase 2. Upward, 7 passes the end twice and lands on 7 - 6 = 1.
    for (const Case& c :
         {Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{5, 2}, Case{7, 1}, Case{-1, 2}, Case{-3, 0}}) {
        EXPECT_EQ(design.GetPhase(c.index), design.phases[static_cast<size_t>(c.expected)].get())
            << "index " << c.index;
    }
}

TEST(LDTest, GetPhaseOfAnEmptyDesignIsNoneAndLogged) {
    LogCapture log;
    const LD design;
    EXPECT_EQ(design.GetPhase(0), nullptr);
    EXPECT_EQ(design.GetPhase(4), nullptr);
    // Each failed lookup logs its own line, so two calls make two errors. The assert also stops
    // the test before Errors()[0] could be read from an empty list.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("no phases"), std::string::npos);
}

TEST(LDTest, FullDurationSumsEveryKindOfPhase) {
    LD design = DesignOfThree();
    EXPECT_FLOAT_EQ(design.FullDuration(), 33.0f) << "15 s by default, then 10 s and 8 s";
    design.phases.push_back(std::make_shared<FreeFallObstacle>());
    EXPECT_FLOAT_EQ(design.FullDuration(), 48.0f) << "an obstacle listed as a phase takes its time too";
    EXPECT_FLOAT_EQ(LD().FullDuration(), 0.0f);
}
