// Resumable tasks: clocks, time scale, nesting, stopping and ending with the owner.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/World.h"
#include "tests/LogCapture.h"

using namespace engine;

namespace {

// Each coroutine here suspends on one kind of wait and logs to events when it gets past it. All
// tasks started on one Waiter share that list, so a test reads the order of resumption across
// tasks, and an entry that must not appear shows where a task was cut off.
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
    // Counts before it waits, so the count is already 1 when StartTask returns and n frames later
    // it is n + 1. The loop has no exit: the task lasts until it is stopped or its owner goes.
    Task Counting() {
        for (;;) {
            ++counter;
            co_await NextFrame();
        }
    }
    // The name is taken by value because the coroutine reads it again after the wait. A reference
    // could by then point to a temporary string that died with the call expression.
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
    // The deactivation comes from inside the task's own running slice. The last event must never
    // be logged, as the task has to end at the wait that follows.
    Task SwitchesItsObjectOff() {
        co_await NextFrame();
        Owner().SetActive(false);
        co_await NextFrame();
        events.push_back("after-switch-off");
    }
    Task AfterOther(TaskHandle other) {
        co_await other;
        events.push_back("other-done");
    }
    Task StopsItself() {
        // This wait gives the test time to store the handle: the body runs up to here inside
        // StartTask, before the returned handle can be assigned to m_self.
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
    Task ThrowsAfterAFrame() {
        events.push_back("inner-begin");
        co_await NextFrame();
        throw std::runtime_error("inner failed");
    }
    Task ThrowsAtOnce() {
        events.push_back("inner-begin");
        throw std::runtime_error("inner failed");
        // Never reached, but a co_ keyword in the body is what makes this function a coroutine.
        // Without it the exception would leave the plain call instead of passing through the
        // awaited Task.
        co_return;
    }
    // Adds a level of nesting, so the exception has to cross two awaits, from the throwing task
    // through this one to OuterOf.
    Task Failing(bool atOnce) {
        // Awaited from a named task, as a conditional around co_await trips the compiler.
        if (atOnce) {
            co_await ThrowsAtOnce();
        } else {
            co_await ThrowsAfterAFrame();
        }
    }
    Task OuterOf(bool throwAtOnce, bool catches) {
        events.push_back("outer-begin");
        if (catches) {
            try {
                co_await Failing(throwAtOnce);
            } catch (const std::runtime_error& error) {
                events.push_back(std::string("caught ") + error.what());
            }
        } else {
            co_await Failing(throwAtOnce);
        }
        events.push_back("outer-after");
        // A further wait after the catch checks that the outer task can still suspend and resume
        // normally once it has handled the failure.
        co_await NextFrame();
        events.push_back("outer-end");
    }
    // Each of the three waits is met before it begins, so the events show whether such a wait
    // still costs a frame.
    Task ZeroWaits() {
        co_await Wait(0.0);
        events.push_back("game-zero");
        co_await WaitUntil([] { return true; });
        events.push_back("condition-met");
        co_await WaitRealtime(0.0);
        events.push_back("real-zero");
    }
    Task UntilThrowingPredicate() {
        co_await WaitUntil([this]() -> bool {
            // Returns false until the test raises the flag, so the task first waits normally and
            // the exception then comes from a later poll, not from StartTask.
            if (flag) throw std::runtime_error("predicate failed");
            return false;
        });
        events.push_back("never");
    }
    TaskHandle m_self;
};

// Keeps the handle of a task it runs on itself, as game components do.
class HandleKeeper : public Component {
public:
    TaskHandle running;
    int ticks = 0;
    Task Ticking() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    // Also valid as the first call, when running is still an empty handle. The stop must come
    // before the assignment, which overwrites the only handle kept here to the old task.
    void Restart() {
        StopTask(running);
        running = StartTask(Ticking());
    }
};

// Belongs to no component, which is what sets it apart from Waiter's coroutines. The counter is
// held by reference across waits, so the caller's int must outlive the last resume.
Task CountingFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await NextFrame();
    }
}

// Members are initialised in declaration order, so world has to stay first: object is created from
// it, and waiter from object.
struct TaskFixture {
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
    // At 1/60 s a frame, 0.5 s takes 30 frames. At scale 0.5 game time gains 1/120 s a frame,
    // hence 60, and at scale 0 it stands still, so -1 means the wait never ends within the 120
    // frames.
    const Case cases[] = {{1.0, 30}, {0.5, 60}, {0.0, -1}};
    for (const Case& c : cases) {
        TaskFixture f;
        f.world.GetTime().SetTimeScale(c.scale);
        f.waiter.StartTask(f.waiter.GameWait(0.5));
        f.waiter.StartTask(f.waiter.RealWait(0.5));
        int gameFrame = -1;
        int realFrame = -1;
        for (int frame = 1; frame <= 120; ++frame) {
            f.world.StepFixed(1);
            for (const std::string& e : f.waiter.events) {
                // Events stay in the list and are scanned again each frame. The check for a
                // negative value keeps the first frame in which the entry was seen.
                if (e == "game" && gameFrame < 0) gameFrame = frame;
                if (e == "real" && realFrame < 0) realFrame = frame;
            }
        }
        EXPECT_EQ(gameFrame, c.gameWaitFrames) << "scale " << c.scale;
        EXPECT_EQ(realFrame, 30) << "scale " << c.scale;
    }
}

// Frames still pass at time scale 0, yet thirty of them must not resume the task. It goes on once
// the scale is back at 1.
TEST(TaskTest, PhysicsStepWaitsDoNotRunWhileFrozen) {
    TaskFixture f;
    f.world.GetTime().SetTimeScale(0.0);
    f.waiter.StartTask(f.waiter.StepWait());
    f.world.StepFixed(30);
    EXPECT_TRUE(f.waiter.events.empty());
    f.world.GetTime().SetTimeScale(1.0);
    f.world.StepFixed(2);
    EXPECT_EQ(f.waiter.events, std::vector<std::string>{"step"});
}

TEST(TaskTest, StartRunsToTheFirstWaitAndNextFrameResumesOncePerFrame) {
    TaskFixture f;
    f.waiter.StartTask(f.waiter.Counting());
    EXPECT_EQ(f.waiter.counter, 1);
    f.world.StepFixed(5);
    // One count from the start itself plus one for each of the five frames.
    EXPECT_EQ(f.waiter.counter, 6);
}

TEST(TaskTest, NestedTasksRunInsideTheirParent) {
    TaskFixture f;
    TaskHandle handle = f.waiter.StartTask(f.waiter.Outer());
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"outer-begin", "a-begin"}));
    f.world.StepFixed(1);
    // One frame ends the first inner task and begins the second: returning to the parent and
    // entering the next nested task costs no frame of its own. Two inner waits therefore take two
    // frames in all.
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"outer-begin", "a-begin", "a-end", "b-begin"}));
    f.world.StepFixed(1);
    EXPECT_EQ(f.waiter.events.back(), "outer-end");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
}

TEST(TaskTest, ConditionAndOtherTaskWaits) {
    TaskFixture f;
    TaskHandle flagTask = f.waiter.StartTask(f.waiter.UntilFlag());
    f.waiter.StartTask(f.waiter.AfterOther(flagTask));
    f.world.StepFixed(3);
    EXPECT_TRUE(f.waiter.events.empty());
    f.waiter.flag = true;
    f.world.StepFixed(1);
    // The task awaiting the handle goes on in the same frame in which the awaited task ends, not
    // one frame later.
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"flag", "other-done"}));
}

TEST(TaskTest, StoppingEndsTheTaskAndItsNestedTasksAtOnce) {
    TaskFixture f;
    TaskHandle handle = f.waiter.StartTask(f.waiter.Outer());
    f.waiter.StopTask(handle);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
    f.world.StepFixed(3);
    // Neither "a-end" nor "outer-end" appears, so the stop reached the nested task that was
    // suspended as well as its parent.
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"outer-begin", "a-begin"}));
    EXPECT_EQ(f.world.Tasks().RunningCount(), 0u);
}

TEST(TaskTest, ATaskStoppingItselfEndsAtItsNextWait) {
    TaskFixture f;
    f.waiter.m_self = f.waiter.StartTask(f.waiter.StopsItself());
    f.world.StepFixed(3);
    EXPECT_EQ(f.waiter.events, (std::vector<std::string>{"self-begin", "self-after-stop"}));
    EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
    EXPECT_EQ(f.world.Tasks().RunningCount(), 0u);
}

TEST(TaskTest, TasksEndWhenTheObjectIsDeactivatedOrDestroyed) {
    TaskFixture f;
    f.waiter.StartTask(f.waiter.Counting());
    f.world.StepFixed(2);
    f.object.SetActive(false);
    // Checked with no frame in between: deactivation ends the tasks during the SetActive call.
    EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
    const int counted = f.waiter.counter;
    f.object.SetActive(true);
    f.world.StepFixed(3);
    EXPECT_EQ(f.waiter.counter, counted);  // nothing restarted by itself

    f.waiter.StartTask(f.waiter.Counting());
    EXPECT_EQ(f.world.Tasks().RunningCount(), 1u);
    f.world.Destroy(f.object);
    // After Destroy the count is read one frame later, so this test does not demand that the tasks
    // end within the call itself.
    f.world.StepFixed(1);
    EXPECT_EQ(f.world.Tasks().RunningCount(), 0u);
}

// However many tasks run, switching the object off ends them all, also when one of
// them does the switching.
TEST(TaskTest, SwitchingOffEndsEveryTaskHoweverManyRunAndWhoeverSwitches) {
    for (const size_t count : {1u, 8u, 9u, 20u}) {
        for (const bool fromTask : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << (fromTask ? " tasks, one switching off" : " tasks"));
            TaskFixture f;
            for (size_t i = 0; i < count; ++i) f.waiter.StartTask(f.waiter.Counting());
            if (fromTask) f.waiter.StartTask(f.waiter.SwitchesItsObjectOff());
            // This frame takes the switching task past its first wait, so the object goes inactive
            // while the world is in the middle of resuming tasks.
            f.world.StepFixed(1);
            if (!fromTask) f.object.SetActive(false);
            f.world.StepFixed(2);
            EXPECT_FALSE(f.object.ActiveSelf());
            EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
            EXPECT_EQ(f.world.Tasks().RunningCount(), 0u);
            // The counting tasks log nothing, so an entry could only come from the switching task
            // running on past its own deactivation.
            EXPECT_TRUE(f.waiter.events.empty());
        }
    }
}

TEST(TaskTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    LogCapture log;
    TaskFixture f;
    f.object.SetActive(false);
    TaskHandle handle = f.waiter.StartTask(f.waiter.Counting());
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("waiter"), std::string::npos);
}

// The exception comes in the first of three frames. A single error shows that the failed task is
// not resumed and reported again, while the counting task stays alive.
TEST(TaskTest, AnExceptionEndsOnlyThatTask) {
    LogCapture log;
    TaskFixture f;
    f.waiter.StartTask(f.waiter.Throws());
    f.waiter.StartTask(f.waiter.Counting());
    f.world.StepFixed(3);
    EXPECT_EQ(f.waiter.RunningTaskCount(), 1u);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(TaskTest, AThrowingConditionEndsOnlyItsTaskAndStaysInsideTheStep) {
    LogCapture log;
    TaskFixture f;
    TaskHandle failing = f.waiter.StartTask(f.waiter.UntilThrowingPredicate());
    f.waiter.StartTask(f.waiter.Counting());
    f.world.StepFixed(2);
    f.waiter.flag = true;
    for (int frame = 0; frame < 3; ++frame) EXPECT_NO_THROW(f.world.StepFixed(1));
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(f.waiter.RunningTaskCount(), 1u);
    // One from the start, two frames before the flag was raised and three after it make 6, so the
    // frame with the exception cost the other task nothing.
    EXPECT_EQ(f.waiter.counter, 6);  // the other task kept its pace
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("WaitUntil"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("waiter"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("predicate failed"), std::string::npos);
    EXPECT_TRUE(f.waiter.events.empty());

    // Tasks that end afterwards are still cleared away at once.
    TaskHandle later = f.waiter.StartTask(f.waiter.Inner("x"));
    f.world.StepFixed(1);
    EXPECT_FALSE(later.IsRunning());
    // The one left is the counting task. Both the failed task and the one just finished are gone
    // from the world's count.
    EXPECT_EQ(f.world.Tasks().RunningCount(), 1u);
}

TEST(TaskTest, AnExceptionInANestedTaskReachesTheAwaitingTask) {
    struct Case {
        bool throwAtOnce;
        bool catches;
        std::vector<std::string> events;  // after three frames
        size_t errors;
    };
    // Uncaught, the exception ends the outer task with one logged error and no "outer-after".
    // Caught, it logs no error and the outer task runs to its end.
    const Case cases[] = {
        {false, false, {"outer-begin", "inner-begin"}, 1},
        {true, false, {"outer-begin", "inner-begin"}, 1},
        {false, true, {"outer-begin", "inner-begin", "caught inner failed", "outer-after", "outer-end"}, 0},
        {true, true, {"outer-begin", "inner-begin", "caught inner failed", "outer-after", "outer-end"}, 0},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TaskFixture f;
        // When the inner task throws at once, all of this happens inside StartTask, which still
        // has to return a handle. The caught case then needs one frame to reach "outer-end"; with
        // the late throw it needs two.
        TaskHandle handle = f.waiter.StartTask(f.waiter.OuterOf(c.throwAtOnce, c.catches));
        f.world.StepFixed(3);
        EXPECT_EQ(f.waiter.events, c.events) << "at once " << c.throwAtOnce << ", caught " << c.catches;
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
        EXPECT_EQ(log.Errors().size(), c.errors);
        if (c.errors > 0) {
            EXPECT_NE(log.Errors()[0].find("inner failed"), std::string::npos);
        }
    }
}

TEST(TaskTest, ACopiedComponentStartsWithEmptyTaskHandles) {
    LogCapture log;
    World world;
    SceneObject& original = world.CreateObject("keeper");
    HandleKeeper& keeper = original.AddComponent<HandleKeeper>();
    keeper.Restart();
    SceneObject* copyObject = world.Instantiate(original);
    ASSERT_NE(copyObject, nullptr);
    HandleKeeper* copy = copyObject->GetComponent<HandleKeeper>();
    ASSERT_NE(copy, nullptr);
    // If the copy kept the original's handle, its Restart would try to stop a task that belongs to
    // another component.
    EXPECT_FALSE(copy->running.IsRunning());
    EXPECT_TRUE(keeper.running.IsRunning());

    copy->Restart();
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(copy->RunningTaskCount(), 1u);
    EXPECT_EQ(keeper.RunningTaskCount(), 1u);
    copy->Restart();  // stopping its own task now works
    EXPECT_EQ(copy->RunningTaskCount(), 1u);
    // One task for each keeper: the second Restart replaced the copy's task and left the
    // original's alone.
    EXPECT_EQ(world.Tasks().RunningCount(), 2u);
    EXPECT_TRUE(log.Warnings().empty());

    // Handles copied outside of a component copy still follow their task.
    TaskHandle passed = keeper.running;
    EXPECT_TRUE(passed.IsRunning());
}

TEST(TaskTest, StartingAnotherComponentsCoroutineIsRefused) {
    LogCapture log;
    TaskFixture f;
    SceneObject& otherObject = f.world.CreateObject("other");
    Waiter& other = otherObject.AddComponent<Waiter>();
    // The coroutine is bound to the other component by its this pointer, while the start is asked
    // of f.waiter. That mismatch is what gets refused.
    TaskHandle handle = f.waiter.StartTask(other.Counting());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(other.counter, 0);  // its body never ran
    EXPECT_EQ(f.waiter.RunningTaskCount(), 0u);
    EXPECT_EQ(f.world.Tasks().RunningCount(), 0u);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("other"), std::string::npos);

    // Its own coroutines, and coroutines of no component, are accepted.
    EXPECT_TRUE(other.StartTask(other.Counting()).IsRunning());
    EXPECT_EQ(other.counter, 1);
    int frames = 0;
    EXPECT_TRUE(f.waiter.StartTask(CountingFrames(frames)).IsRunning());
    EXPECT_EQ(frames, 1);
}

TEST(TaskTest, AWaitThatIsAlreadyMetStillEndsInTheNextFrame) {
    TaskFixture f;
    f.waiter.StartTask(f.waiter.ZeroWaits());
    // StartTask stops at the first wait although zero seconds are asked for, and every later wait
    // holds until the next frame, so the list grows by one entry a frame.
    const std::vector<std::vector<std::string>> afterFrame = {
        {"game-zero"},
        {"game-zero", "condition-met"},
        {"game-zero", "condition-met", "real-zero"},
    };
    for (const auto& expected : afterFrame) {
        f.world.StepFixed(1);
        EXPECT_EQ(f.waiter.events, expected);
    }
}

TEST(TaskTest, AStoppedTaskIsNeverResumedAndItsPlaceServesANewTaskAtItsOwnPace) {
    TaskFixture f;
    TaskHandle first = f.waiter.StartTask(f.waiter.Counting());
    TaskHandle timed = f.waiter.StartTask(f.waiter.GameWait(0.05));
    f.waiter.StopTask(first);
    f.waiter.StopTask(timed);
    // Started in the same frame, possibly in the stopped tasks' places.
    f.waiter.StartTask(f.waiter.Counting());
    // One count from the stopped task's start and one from the new task's start.
    EXPECT_EQ(f.waiter.counter, 2);
    for (int frame = 1; frame <= 6; ++frame) {
        f.world.StepFixed(1);
        // Only the new task may add to the shared counter, one a frame. If the stopped one were
        // resumed too, it would rise by two.
        EXPECT_EQ(f.waiter.counter, 2 + frame);
    }
    EXPECT_FALSE(first.IsRunning());
    // At 1/60 s a frame the 0.05 s wait would have ended after about three frames, so six frames
    // are enough to show that it did not.
    EXPECT_TRUE(f.waiter.events.empty());  // the stopped timer never fired
    EXPECT_EQ(f.world.Tasks().RunningCount(), 1u);
}
