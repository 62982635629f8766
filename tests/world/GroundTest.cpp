// The ground's rise: timed by the seconds it has played in all, however free fall is
// split by stops, and the fake fog sprite's opacity following it.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "world/Ground.h"

using namespace engine;
using freefall::Ground;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class GroundTest : public ::testing::Test {
protected:
    // No scene beyond the ground is needed; the world supplies the fixed steps that move it.
    World world{WorldOptions{.seed = 5, .fixedDeltaTime = FRAME, .headless = true}};

    // A ground at -500 rising to -50 over 60 s, with a fog sprite going from 0.2 to 0.8.
    Ground& MakeGround(float duration = 60.0f) {
        SceneObject& object = world.CreateObject("Ground");
        // Inactive while it is built, so activation finds the position, fog bounds and duration in
        // place. The start height and first opacity depend on them.
        object.SetActive(false);
        // The sideways position is deliberately not zero, so a rise that overwrote x or z would
        // show.
        object.GetTransform().SetPosition({3.0f, -500.0f, -7.0f});
        SceneObject& fogObject = world.CreateObject("FakeFog", &object);
        fog = &fogObject.AddComponent<SpriteRenderer>();
        // Starts fully opaque, outside the fog bounds, so the drop to 0.2 proves the ground set
        // it.
        fog->SetColor({0.5f, 0.6f, 0.7f, 1.0f});
        Ground& ground = object.AddComponent<Ground>();
        ground._maxAltitude = -50.0f;
        ground._fakeFogBounds = {0.2f, 0.8f};
        ground._fakeFog = Ref<SpriteRenderer>(fog);
        ground.SetDuration(duration);
        object.SetActive(true);
        return ground;
    }

    // Rounds to whole steps. StepSeconds(FRAME) gives 1.5, cut to one step.
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
    static float Height(const Ground& ground) { return ground.Owner().GetTransform().Position().y; }

    // Points to the sprite of the ground made last, since each MakeGround() call replaces it. The
    // scene owns the sprite.
    SpriteRenderer* fog = nullptr;
};

TEST_F(GroundTest, AtCreationTheFogSpriteTakesItsStartOpacityAndTheStartHeightIsNoted) {
    Ground& ground = MakeGround();
    EXPECT_FLOAT_EQ(ground.StartAltitude(), -500.0f);
    EXPECT_FLOAT_EQ(fog->GetColor().a, 0.2f);
    EXPECT_FLOAT_EQ(fog->GetColor().r, 0.5f) << "only the opacity changes";
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Height(ground), -500.0f) << "nothing moves before Play";
}

// However the 30 s of free fall are split by shoot phases, the ground stands half way.
TEST_F(GroundTest, ThirtySecondsOfPlayingInAllPutTheGroundHalfWay) {
    // Each split adds up to 30 s, half of the 60 s rise, so they must all end alike: -500 + 450 /
    // 2 = -275 for the height and 0.2 + 0.6 / 2 = 0.5 for the fog. Time spent stopped must not
    // count.
    struct Split {
        const char* name;
        std::vector<double> playing;
    };
    const Split splits[] = {
        {"in one go", {30.0}}, {"in three", {10.0, 5.0, 15.0}}, {"in ten", std::vector<double>(10, 3.0)}};
    for (const Split& split : splits) {
        SCOPED_TRACE(split.name);
        Ground& ground = MakeGround();
        for (double seconds : split.playing) {
            ground.Play();
            EXPECT_TRUE(ground.IsPlaying());
            StepSeconds(seconds);
            ground.Stop();
            EXPECT_FALSE(ground.IsPlaying());
            StepSeconds(2.0);  // a shoot phase: the ground stays put
        }
        // The small tolerance also guards the splits: losing or gaining a frame at each of ten
        // starts would add up to 0.17 s and fail.
        EXPECT_NEAR(ground.ElapsedTime(), 30.0f, 0.01f);
        EXPECT_NEAR(Height(ground), -275.0f, 0.1f);
        EXPECT_NEAR(fog->GetColor().a, 0.5f, 0.002f);
        EXPECT_FLOAT_EQ(ground.Owner().GetTransform().Position().x, 3.0f) << "only the height changes";
        EXPECT_FLOAT_EQ(ground.Owner().GetTransform().Position().z, -7.0f);
        // The old ground is removed and a frame passes before the next split builds its own.
        world.Destroy(ground.Owner());
        StepSeconds(FRAME);
    }
}

TEST_F(GroundTest, TheRiseEndsAtTheTopAfterTheFullDurationAndPlayingOnChangesNothing) {
    Ground& ground = MakeGround(10.0f);
    ground.Play();
    // Two seconds more than the rise lasts. Height and fog must stop exactly at their upper
    // bounds, and the ground must stop playing without a call to Stop().
    StepSeconds(12.0);
    EXPECT_FLOAT_EQ(Height(ground), -50.0f) << "the last step lands on the top";
    EXPECT_FLOAT_EQ(fog->GetColor().a, 0.8f);
    EXPECT_FALSE(ground.IsPlaying()) << "the rise is over";
    const float top = Height(ground);
    // Another Play() at the top must neither start over from the bottom nor climb past the limit.
    ground.Play();
    StepSeconds(5.0);
    EXPECT_FLOAT_EQ(Height(ground), top);
}

// Two stretches of 6 s must give 12 s. A restart at the second Play() would leave 6, and a rise
// running twice would give about 18. At 12 of 60 s the height is -500 + 90 = -410.
TEST_F(GroundTest, PlayWhileRisingAndStopWhileIdleDoNothing) {
    Ground& ground = MakeGround();
    ground.Stop();
    EXPECT_FALSE(ground.IsPlaying());
    ground.Play();
    StepSeconds(6.0);
    ground.Play();  // must not restart or double the rise
    StepSeconds(6.0);
    EXPECT_NEAR(ground.ElapsedTime(), 12.0f, 0.05f);
    EXPECT_NEAR(Height(ground), -500.0f + 450.0f * 12.0f / 60.0f, 0.5f);
}

// A share of a zero duration has no meaning, so the ground must keep its start height and opacity.
// It must not jump to the top or end up with an invalid position.
TEST_F(GroundTest, AZeroDurationNeverMovesTheGround) {
    Ground& ground = MakeGround(0.0f);
    ground.Play();
    StepSeconds(3.0);
    EXPECT_FLOAT_EQ(Height(ground), -500.0f);
    EXPECT_FLOAT_EQ(fog->GetColor().a, 0.2f);
}

// Deactivation acts as a stop. Coming back does not resume by itself, so the 3 s after
// reactivation add nothing; the next Play() goes on from 6 s and reaches 12.
TEST_F(GroundTest, DeactivationStopsTheRiseAndKeepsTheTimeUsed) {
    Ground& ground = MakeGround();
    ground.Play();
    StepSeconds(6.0);
    ground.Owner().SetActive(false);
    EXPECT_FALSE(ground.IsPlaying());
    ground.Owner().SetActive(true);
    StepSeconds(3.0);
    EXPECT_NEAR(ground.ElapsedTime(), 6.0f, 0.05f);
    ground.Play();
    StepSeconds(6.0);
    EXPECT_NEAR(ground.ElapsedTime(), 12.0f, 0.05f);
}

}  // namespace
