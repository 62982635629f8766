// The shoot phase's cursor: element 0 first, cycling, carried over between users.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "game/ShootPhase.h"

using namespace freefall;

namespace {

// Names the elements "Enemy0", "Enemy1" and so on by position, so a test can tell from the name
// which one a lookup returned.
ShootPhase PhaseOf(int count) {
    ShootPhase phase;
    std::vector<ShootPhase::ShootPhaseElement> elements(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        elements[static_cast<size_t>(i)].EnemyTemplate = "Enemy" + std::to_string(i);
    phase.SetElements(std::move(elements));
    return phase;
}

// Subtracts the start of the phase's own element storage from the pointer, so the pointer must be
// null, which gives -1, or point into this same phase.
int IndexOf(const ShootPhase& phase, const ShootPhase::ShootPhaseElement* element) {
    return element == nullptr ? -1 : static_cast<int>(element - phase.Elements().data());
}

}  // namespace

TEST(ShootPhaseTest, NextElementCyclesFromElementZeroAndCarriesOnWhereItStopped) {
    ShootPhase phase = PhaseOf(2);
    // The cursor rests at -1 before first use; advancing it by one therefore lands on element 0.
    EXPECT_EQ(phase.Index(), -1);
    EXPECT_EQ(IndexOf(phase, phase.NextElement()), 0);
    EXPECT_EQ(IndexOf(phase, phase.NextElement()), 1);
    EXPECT_EQ(IndexOf(phase, phase.NextElement()), 0);
    // A later user of the same shared record goes on from there.
    ShootPhase& sameRecord = phase;
    EXPECT_EQ(IndexOf(phase, sameRecord.NextElement()), 1);
    EXPECT_EQ(IndexOf(phase, sameRecord.NextElement()), 0);

    // With one element, advancing wraps straight back to index 0 on each call.
    ShootPhase single = PhaseOf(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(IndexOf(single, single.NextElement()), 0);
}

TEST(ShootPhaseTest, GetElementInRangeAndOutOfRange) {
    LogCapture log;
    const ShootPhase phase = PhaseOf(3);
    EXPECT_EQ(phase.GetElement(2)->EnemyTemplate, "Enemy2");
    EXPECT_EQ(phase.GetElement(3), nullptr);
    EXPECT_EQ(phase.GetElement(-1), nullptr);
    // The two warnings match the two bad indices, 3 and -1; the valid lookup adds none.
    EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST(ShootPhaseTest, AnEmptyPhaseGivesNoElementAndLogs) {
    LogCapture log;
    ShootPhase phase;
    EXPECT_EQ(phase.nbrElements(), 0);
    EXPECT_EQ(phase.NextElement(), nullptr);
    EXPECT_EQ(phase.GetElement(0), nullptr);
    // One for NextElement and one for GetElement(0).
    EXPECT_EQ(log.Warnings().size(), 2u);
}
