/*
 * Checks that blend shape weights can be reached by name or index, are clamped to 0 to 100, and
 * that unknown shapes only warn.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/animation/BlendShapes.h"

namespace {

TEST(BlendShapesTest, WeightsAreNamedAndKeptWithinZeroToHundred) {
    engine::World world;
    auto& shapes = world.CreateObject("face").AddComponent<engine::BlendShapes>();
    EXPECT_EQ(shapes.AddShape("Blink"), 0);
    EXPECT_EQ(shapes.AddShape("Smile", 30.0f), 1);
    // Adding a known name returns its existing index and creates nothing, so the count below is 2.
    EXPECT_EQ(shapes.AddShape("Blink"), 0);
    EXPECT_EQ(shapes.Count(), 2u);

    shapes.SetWeight("Blink", 150.0f);
    EXPECT_EQ(shapes.Weight("Blink"), 100.0f);
    shapes.SetWeightAt(1, -5.0f);
    EXPECT_EQ(shapes.WeightAt(1), 0.0f);
    EXPECT_EQ(shapes.NameAt(1), "Smile");

    LogCapture log;
    shapes.SetWeight("Frown", 10.0f);
    EXPECT_EQ(shapes.Weight("Frown"), 0.0f);
    shapes.SetWeightAt(9, 1.0f);
    // One warning is for the unknown name, shared by its write and read, and one for the index out
    // of range.
    EXPECT_EQ(log.Warnings().size(), 2u);
}

}  // namespace
