// The older records' cursors: element 0 first, then none or a loop; empty lists give none.
#include <gtest/gtest.h>

#include <type_traits>

#include "LogCapture.h"
#include "engine/Random.h"
#include "game/FreeFallPhase.h"
#include "game/ShootingPhase.h"

using namespace freefall;

namespace {

template <class Phase>
Phase PhaseOf(int count, bool loop) {
    Phase phase;
    // The two phase classes have different element types, so the type is taken from what
    // Elements() returns. The reference and const must be stripped first, because value_type can't
    // be named through a reference.
    phase.SetElements(std::vector<typename std::remove_cvref_t<decltype(phase.Elements())>::value_type>(
        static_cast<size_t>(count)));
    phase.SetLoop(loop);
    return phase;
}

// Calls NextElement the given number of times and notes each result as an index, with -1 for null,
// so a whole run can be compared with one list.
template <class Phase>
std::vector<int> Walk(Phase& phase, int calls) {
    std::vector<int> indices;
    for (int i = 0; i < calls; ++i) {
        const auto* element = phase.NextElement();
        indices.push_back(element == nullptr ? -1 : static_cast<int>(element - phase.Elements().data()));
    }
    return indices;
}

template <class Phase>
void ExpectOlderCursor() {
    Phase once = PhaseOf<Phase>(3, false);
    EXPECT_FALSE(once.IsOver());
    // Two calls more than there are elements: the cursor must stay at the end and keep giving
    // null, not start over.
    EXPECT_EQ(Walk(once, 5), (std::vector<int>{0, 1, 2, -1, -1}));
    EXPECT_TRUE(once.IsOver());

    Phase looping = PhaseOf<Phase>(3, true);
    // Seven calls over three elements pass the wrap twice, after the third and the sixth.
    EXPECT_EQ(Walk(looping, 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_FALSE(looping.IsOver());

    Phase single = PhaseOf<Phase>(1, false);
    EXPECT_EQ(Walk(single, 2), (std::vector<int>{0, -1}));

    // Capturing starts only here, so whatever the walks past the end log is not counted.
    LogCapture log;
    for (bool loop : {false, true}) {
        // Looping must not help an empty list: a wrap to index 0 would point at an element that
        // does not exist.
        Phase empty = PhaseOf<Phase>(0, loop);
        EXPECT_TRUE(empty.IsOver());
        EXPECT_EQ(empty.NextElement(), nullptr);
    }
    EXPECT_EQ(log.Warnings().size(), 2u);
}

}  // namespace

TEST(ShootingPhaseTest, CursorReturnsElementZeroFirstThenEndsOrLoops) {
    ExpectOlderCursor<ShootingPhase>();
}

TEST(ShootingPhaseTest, FreeFallPhaseCursorBehavesTheSame) {
    ExpectOlderCursor<FreeFallPhase>();
}

TEST(ShootingPhaseTest, RollsStayWithinTheirBoundsIncludingEqualOnes) {
    // A fixed seed makes the 200 rolls the same on each run, so a failure can be repeated.
    engine::Random::Shared().Seed(7);
    ShootingPhase::ShootPhaseElement shoot;
    shoot.DelayBounds = {0.25f, 0.75f};
    FreeFallPhase::FreeFallPhaseElement fall;
    // The bounds are two-dimensional: their second component limits z, while y stays 0. Here z has
    // equal bounds of 1 and must come out as exactly 1.
    fall._randomMinBounds = {-2.0f, 1.0f};
    fall._randomMaxBounds = {2.0f, 1.0f};
    fall._randomAngleMinBounds = {0.0f, -30.0f, 5.0f};
    fall._randomAngleMaxBounds = {0.0f, 30.0f, 5.0f};
    fall.DelayBounds = {1.0f, 3.0f};
    for (int i = 0; i < 200; ++i) {
        const float delay = shoot.RollDelay();
        EXPECT_GE(delay, 0.25f);
        EXPECT_LE(delay, 0.75f);
        const engine::Vector3 position = fall.RollPosition();
        EXPECT_EQ(position.y, 0.0f) << "the spot lies on the horizontal plane";
        EXPECT_GE(position.x, -2.0f);
        EXPECT_LE(position.x, 2.0f);
        EXPECT_EQ(position.z, 1.0f);
        const engine::Vector3 euler = fall.RollEuler();
        EXPECT_EQ(euler.x, 0.0f);
        EXPECT_GE(euler.y, -30.0f);
        EXPECT_LE(euler.y, 30.0f);
        EXPECT_EQ(euler.z, 5.0f);
        const float fallDelay = fall.RollDelay();
        EXPECT_GE(fallDelay, 1.0f);
        EXPECT_LE(fallDelay, 3.0f);
    }
}
