// The overlay's parts that need no GPU: frame-time history, log console, counters
// and the time controls driving a headless world.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/DeveloperCounters.h"
#include "engine/render/DeveloperOverlay.h"

using namespace engine;

namespace {

TEST(FrameTimeHistoryTest, KeepsTheLast240FramesOldestFirst) {
    FrameTimeHistory history;
    for (int i = 0; i < 100; ++i) history.Push(static_cast<float>(i));
    EXPECT_EQ(history.Count(), 100u);
    EXPECT_EQ(history.At(0), 0.0f);
    // After 300 pushes the oldest 60 values have been overwritten, so index 0 now reads 60 and
    // index 239 reads 299. The average of that even run is 179.5.
    for (int i = 100; i < 300; ++i) history.Push(static_cast<float>(i));
    ASSERT_EQ(history.Count(), FrameTimeHistory::CAPACITY);
    EXPECT_EQ(history.At(0), 60.0f);
    EXPECT_EQ(history.At(239), 299.0f);
    EXPECT_EQ(history.Max(), 299.0f);
    EXPECT_FLOAT_EQ(history.Average(), (60.0f + 299.0f) / 2.0f);
}

TEST(LogConsoleTest, KeepsTheNewestLinesAndFiltersByLevel) {
    // The console must exist before the lines are logged, as it collects them while it lives. With
    // room for three, the five lines below push out "first" and "second".
    LogConsole console(3);
    Log::Info("first");
    Log::Warning("second");
    Log::Info("third");
    Log::Error("fourth");
    Log::Warning("fifth");
    auto read = [&](LogLevel minimum) {
        std::vector<std::string> texts;
        console.ForEach(minimum, [&](LogLevel, const std::string& text) { texts.push_back(text); });
        return texts;
    };
    EXPECT_EQ(read(LogLevel::Info), (std::vector<std::string>{"third", "fourth", "fifth"}));
    // The level is a minimum, so Warning also lets the error through and drops the info line
    // "third". Order stays oldest first.
    EXPECT_EQ(read(LogLevel::Warning), (std::vector<std::string>{"fourth", "fifth"}));
    EXPECT_EQ(read(LogLevel::Error), (std::vector<std::string>{"fourth"}));
    console.Clear();
    EXPECT_EQ(console.Count(), 0u);
}

TEST(DeveloperCountersTest, ShowsRegisteredFiguresUntilRemoved) {
    int inUse = 3;
    // The callback holds a reference to the local inUse, so it has to be removed before this test
    // returns. Counters are static state, and one left behind would also upset the counts in other
    // tests.
    const auto pooled = DeveloperCounters::Add("Pooled in use", [&inUse] { return inUse; });
    const auto enemies = DeveloperCounters::Add("Enemies", [] { return 12LL; });
    ASSERT_EQ(DeveloperCounters::All().size(), 2u);
    inUse = 5;
    EXPECT_EQ(DeveloperCounters::All()[0].name, "Pooled in use");
    // The figure is read when asked for, not when registered, so it shows 5 and not the 3 it began
    // with.
    EXPECT_EQ(DeveloperCounters::All()[0].read(), 5);
    DeveloperCounters::Remove(pooled);
    ASSERT_EQ(DeveloperCounters::All().size(), 1u);
    EXPECT_EQ(DeveloperCounters::All()[0].name, "Enemies");
    DeveloperCounters::Remove(enemies);
    EXPECT_TRUE(DeveloperCounters::All().empty());
}

// Pause holds the game clock and physics; a single step advances exactly one
// physics step; resuming returns to the scale chosen before the pause.
TEST(DeveloperOverlayTest, PauseAndSingleStepDriveTheGameClock) {
    World world(WorldOptions{.seed = 1, .headless = true});
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    Time& time = world.GetTime();
    DeveloperOverlay overlay;  // never initialised: no GPU needed for the controls
    // One frame as the application would run it: PrepareStep turns the real frame time into the
    // step the world should take, so it has to come before Step. Draw then records the frame time
    // in the history.
    auto frame = [&] {
        world.Step(overlay.PrepareStep(time, 1.0 / 60.0));
        overlay.Draw(time, OverlayFigures{16.7, {}, 0});
    };
    time.SetTimeScale(0.5);
    for (int i = 0; i < 10; ++i) frame();
    const double before = time.GameTime();
    EXPECT_GT(before, 0.0);

    overlay.SetPaused(time, true);
    for (int i = 0; i < 10; ++i) frame();
    // Exact equality is intended: a paused frame must add nothing at all to game time.
    EXPECT_EQ(time.GameTime(), before);
    const size_t steps = physics.StepCount();

    overlay.RequestSingleStep();
    // The request is used up by this one frame. The five frames after it leave the clock where it
    // is, and the scale reads 0 again.
    frame();
    EXPECT_NEAR(time.GameTime(), before + time.PhysicsStepLength(), 1e-9);
    EXPECT_EQ(physics.StepCount(), steps + 1);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_NEAR(time.GameTime(), before + time.PhysicsStepLength(), 1e-9);
    EXPECT_EQ(time.TimeScale(), 0.0);

    overlay.SetPaused(time, false);
    EXPECT_EQ(time.TimeScale(), 0.5);
    frame();
    EXPECT_GT(time.GameTime(), before + time.PhysicsStepLength());
    // Paused frames count too: 10 running, 10 paused, 1 single step, 5 paused and 1 resumed make
    // 27.
    EXPECT_EQ(overlay.History().Count(), 27u);
}

TEST(DeveloperOverlayTest, SingleStepIsIgnoredWhileRunning) {
    World world(WorldOptions{.seed = 1, .headless = true});
    DeveloperOverlay overlay;
    overlay.RequestSingleStep();
    // The frame time comes back unchanged and the scale stays at 1, so a request made while
    // running neither shortens the step nor pauses the game.
    EXPECT_EQ(overlay.PrepareStep(world.GetTime(), 0.016), 0.016);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0);
}

}  // namespace
