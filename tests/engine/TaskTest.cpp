// Resumable tasks: clocks, time scale, nesting, stopping and ending with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "tests/LogCapture.h"

using namespace engine;

namespace {

class Waiter : public Component {
public:
    std::vector<std::string> events;
    double finishedAt = -1.0;
    int counter = 0;
    bool flag = false;

    Task GameWait(double seconds) {
        co_await Wait(seconds);
        finishedAt = GetWorld().GetTime().GameTime();
        events.push_back("game");
    }
    Task RealWait(double seconds) {
        co_await WaitRealtime(seconds);
        finishedAt = GetWorld().GetTime().RealTime();
        events.push_back("real");
    }
    Task StepWait() {
        co_await NextPhysicsStep();
        events.push_back("step");
    }
    Task Counting() {
        for (;;) {
            ++counter;
            co_await NextFrame();
        }
    }
    Task Inner(std::string name) {
        events.push_back(name + "-begin");
        co_await NextFrame();
        events.push_back(name + "-end");
    }
    Task Outer() {
        events.push_back("outer-begin");
        co_await Inner("a");
        co_await Inner("b");
        events.push_back("outer-end");
    }
    Task UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        events.push_back("flag");
    }
    Task AfterOther(TaskHandle other) {
        co_await other;
        events.push_back("other-done");
    }
    Task StopsItself() {
        co_await NextFrame();
        events.push_back("self-begin");
        StopTask(m_self);
        events.push_back("self-after-stop");  // the running slice still finishes
        co_await NextFrame();
        events.push_back("self-never");
    }
    Task Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    TaskHandle m_self;
};

struct Fixture {
    World world;
    SceneObject& object = world.CreateObject("waiter");
    Waiter& waiter = object.AddComponent<Waiter>();
};

}  // namespace

TEST(TaskTest, GameWaitsStretchWithTimeScaleRealWaitsDoNot) {
    struct Case {
        double scale;
        int gameWaitFrames;  // frames of 1/60 s until a 0.5 s game wait ends
    };
    const Case cases[] = {{1.0, 30}, {0.5, 60}, {0.0, -1}};
    for (const Case& c : cases) {
        Fixture f;
        f.world.GetTime().SetTimeScale(c.scale);
        f.waiter.StartTask(f.waiter.GameWait(0.5));
        f.waiter.StartTask(f.waiter.RealWait(0.5));
        int gameFrame = -1;
        int realFrame = -1;
        for (int frame = 1; frame <= 120; ++frame) {
            f.world.StepFixed(1);
            for (const std::string& e : f.waiter.events) {
                if (e == "game" && gameFrame < 0) gameFrame = frame;
                if (e == "real" && realFrame < 0) realFrame = frame;
            }
        }
        EXPECT_EQ(gameFrame, c.gameWaitFrames) << "scale " << c.scale;
        EXPECT_EQ(realFrame, 30) << "scale " << c.scale;
    }
}

TEST(TaskTest, PhysicsStepWaitsDoNotRunWhileFrozen) {
    Fixture f;
    f.world.GetTime().SetTimeScale(0.0);
    f.waiter.StartTask(f.waiter.StepWait());
    f.world.StepFixed(30);
    EXPECT_TRUE(f.waiter.events.empty());
    f.world.GetTime().SetTimeScale(1.0);
    f.world.StepFixed(2);
    EXPECT_EQ(f.waiter.events, std::vector<std::string>{"step"});
}

TEST(TaskTest, StartRunsToTheFirstWaitAndNextFrameResumesOncePerFrame) {
    Fixture f;
    f.waiter.StartTask(f.waiter.Counting());
    EXPECT_EQ(f.waiter.counter, 1);
    f.world.StepFixed(5);
    EXPECT_EQ(f.waiter.counter, 6);
}

TEST(TaskTest, NestedTasksRunInsideTheirParent) {
    Fixture f;
    TaskHandle handle = f.waiter.StartTask(f.waiter.Outer());
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"outer-begin", "a-begin"}));
    f.world.StepFixed(1);
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"outer-begin", "a-begin", "a-end", "b-begin"}));
    f.world.StepFixed(1);
    EXPECT_EQ(f.waiter.events.back(), "outer-end");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
}

TEST(TaskTest, ConditionAndOtherTaskWaits) {
    Fixture f;
    TaskHandle flagTask = f.waiter.StartTask(f.waiter.UntilFlag());
    f.waiter.StartTask(f.waiter.AfterOther(flagTask));
    f.world.StepFixed(3);
    EXPECT_TRUE(f.waiter.events.empty());
    f.waiter.flag = true;
    f.world.StepFixed(1);
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"flag", "other-done"}));
}

TEST(TaskTest, StoppingEndsTheTaskAndItsNestedTasksAtOnce) {
    Fixture f;
    TaskHandle handle = f.waiter.StartTask(f.waiter.Outer());
    f.waiter.StopTask(handle);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
    f.world.StepFixed(3);
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"outer-begin", "a-begin"}));
    EXPECT_EQ(f.world.Tasks().RunningCount(), 0u);
}

TEST(TaskTest, ATaskStoppingItselfEndsAtItsNextWait) {
    Fixture f;
    f.waiter.m_self = f.waiter.StartTask(f.waiter.StopsItself());
    f.world.StepFixed(3);
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"self-begin", "self-after-stop"}));
    EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
    EXPECT_EQ(f.world.Tasks().RunningCount(), 0u);
}

TEST(TaskTest, TasksEndWhenTheObjectIsDeactivatedOrDestroyed) {
    Fixture f;
    f.waiter.StartTask(f.waiter.Counting());
    f.world.StepFixed(2);
    f.object.SetActive(false);
    EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
    const int counted = f.waiter.counter;
    f.object.SetActive(true);
    f.world.StepFixed(3);
    EXPECT_EQ(f.waiter.counter, counted);  // nothing restarted by itself

    f.waiter.StartTask(f.waiter.Counting());
    EXPECT_EQ(f.world.Tasks().RunningCount(), 1u);
    f.world.Destroy(f.object);
    f.world.StepFixed(1);
    EXPECT_EQ(f.world.Tasks().RunningCount(), 0u);
}

TEST(TaskTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    LogCapture log;
    Fixture f;
    f.object.SetActive(false);
    TaskHandle handle = f.waiter.StartTask(f.waiter.Counting());
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("waiter"), std::string::npos);
}

TEST(TaskTest, AnExceptionEndsOnlyThatTask) {
    LogCapture log;
    Fixture f;
    f.waiter.StartTask(f.waiter.Throws());
    f.waiter.StartTask(f.waiter.Counting());
    f.world.StepFixed(3);
    EXPECT_EQ(f.waiter.RunningTaskCount(), 1u);
    EXPECT_EQ(log.Errors().size(), 1u);
}
