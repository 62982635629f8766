// The fall phase's elements: the obstacle's fields, the cycle, and a walk that ends.
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "game/FreeFallObstacle.h"
#include "game/FreeFallingPhase.h"

using namespace freefall;
using EObstacleType = FreeFallingPhase::FreeFallingPhaseElement::EObstacleType;

namespace {

// Places the obstacles one unit apart on x and ties the z angle to x, so an element's values
// reveal its index: the one at index 1 sits at (1, 0, 1) with a z angle of 10. A mix-up between
// neighbours then fails a check.
FreeFallingPhase PhaseOf(std::initializer_list<EObstacleType> types) {
    std::vector<FreeFallingPhase::FreeFallingPhaseElement> elements;
    float x = 0.0f;
    for (EObstacleType type : types) {
        auto obstacle = std::make_shared<FreeFallObstacle>();
        obstacle->SetType(type);
        obstacle->SetPosition({x, 0.0f, 1.0f});
        obstacle->SetEuler({0.0f, 0.0f, 10.0f * x});
        // The delay is left alone here, so the 0.5 the first test reads is the element's own
        // default.
        FreeFallingPhase::FreeFallingPhaseElement element;
        element._freeFallObstacle = obstacle;
        elements.push_back(element);
        x += 1.0f;
    }
    FreeFallingPhase phase;
    phase.SetElements(std::move(elements));
    return phase;
}

}  // namespace

TEST(FreeFallingPhaseTest, ElementsReadTheirObstacleAndDefaultWithoutOne) {
    const FreeFallingPhase phase = PhaseOf({EObstacleType::Jet, EObstacleType::Chopper});
    const auto* second = phase.GetElement(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ObstacleType(), EObstacleType::Chopper);
    EXPECT_EQ(second->Position(), engine::Vector3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(second->Euler(), engine::Vector3(0.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(second->Delay, 0.5f);

    // No obstacle is attached, so the getters have nothing to read and must fall back to Jet and
    // the zero vector.
    const FreeFallingPhase::FreeFallingPhaseElement bare;
    EXPECT_EQ(bare.ObstacleType(), EObstacleType::Jet);
    EXPECT_EQ(bare.Position(), engine::Vector3(0.0f));
}

TEST(FreeFallingPhaseTest, WalkingByIndexEndsWithNoneAtTheCount) {
    const FreeFallingPhase phase =
        PhaseOf({EObstacleType::Jet, EObstacleType::Military, EObstacleType::Chopper});
    // Counts up until the first null, the way a caller without the element count would walk the
    // phase. The index one below zero must give null as well.
    int walked = 0;
    while (phase.GetElement(walked) != nullptr) ++walked;
    EXPECT_EQ(walked, 3);
    EXPECT_EQ(phase.GetElement(-1), nullptr);
}

TEST(FreeFallingPhaseTest, NextElementCyclesAndAnEmptyPhaseGivesNone) {
    FreeFallingPhase phase = PhaseOf({EObstacleType::Jet, EObstacleType::Military});
    const EObstacleType expected[] = {EObstacleType::Jet, EObstacleType::Military, EObstacleType::Jet,
                                      EObstacleType::Military};
    for (EObstacleType type : expected) EXPECT_EQ(phase.NextElement()->ObstacleType(), type);

    LogCapture log;
    // Neither call may crash on a phase that never got elements. Between them they log exactly one
    // warning.
    FreeFallingPhase empty;
    EXPECT_EQ(empty.NextElement(), nullptr);
    EXPECT_EQ(empty.GetElement(0), nullptr);
    EXPECT_EQ(log.Warnings().size(), 1u);
}
