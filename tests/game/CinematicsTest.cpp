// Cinematics plays the agent of the asked sequence, and never leaves a caller waiting.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/World.h"
#include "game/Cinematics.h"

using namespace freefall;

namespace {

// These tests ask Cinematics to play a sequence by its enum value and check that the matching
// agent runs and that the caller's callback arrives. The fixture registers an intro of 1 s and an
// outro of 2 s. When the agent is missing or already destroyed, a warning is logged and the
// callback runs before Play returns, so the caller can go on.
class CinematicsTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{.seed = 1}};
    Cinematics& cinematics = world.CreateObject("Cinematics").AddComponent<Cinematics>();
    CinematicAgent& intro = world.CreateObject("Intro").AddComponent<CinematicAgent>();
    CinematicAgent& outro = world.CreateObject("Outro").AddComponent<CinematicAgent>();

    void SetUp() override {
        intro.SetFullDuration(1.0f);
        outro.SetFullDuration(2.0f);
        cinematics.SetCinematicAgents({&intro, &outro});
    }
};

}  // namespace

TEST_F(CinematicsTest, PlaysTheAgentOfTheCinematicAndCallsBackAtItsEnd) {
    // Adding the component to an object is enough to make it the shared instance.
    EXPECT_EQ(Cinematics::Instance(), &cinematics);
    int introEnds = 0;
    cinematics.Play(Cinematics::ECinematic::Intro, [&introEnds] { ++introEnds; });
    EXPECT_TRUE(intro.IsPlaying());
    EXPECT_FALSE(outro.IsPlaying());
    // 50 steps are about 0.83 s, short of the intro's 1 s; 20 more bring it to about 1.17 s.
    world.StepFixed(50);
    EXPECT_EQ(introEnds, 0);
    world.StepFixed(20);
    EXPECT_EQ(introEnds, 1);
    cinematics.Play(Cinematics::ECinematic::Outro, {});
    EXPECT_TRUE(outro.IsPlaying());
}

TEST_F(CinematicsTest, AMissingOrGoneAgentLogsAndCallsBackAtOnce) {
    LogCapture log;
    int ends = 0;
    cinematics.Play(Cinematics::ECinematic::Intro, [&ends] { ++ends; });
    world.StepFixed(70);  // the intro ends and its object is destroyed
    ASSERT_EQ(ends, 1);
    // The agent list has not been changed since, so its entry for the intro now refers to a
    // destroyed agent.
    cinematics.Play(Cinematics::ECinematic::Intro, [&ends] { ++ends; });
    EXPECT_EQ(ends, 2) << "a played-out intro is gone: the caller goes on at once";

    cinematics.SetCinematicAgents({});
    cinematics.Play(Cinematics::ECinematic::Outro, [&ends] { ++ends; });
    EXPECT_EQ(ends, 3);
    cinematics.Play(Cinematics::ECinematic::Outro, {});  // no callback: only the log line
    // One warning each for the destroyed intro and the two outro requests with an empty list; the
    // normal first play logs none. Index 1 is thus the first outro request, whose text must name
    // the sequence.
    EXPECT_EQ(log.Warnings().size(), 3u);
    EXPECT_NE(log.Warnings()[1].find("Outro"), std::string::npos);
}
