// Frame order, lifecycle hooks and deferred destruction of the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/World.h"
#include "tests/LogCapture.h"

using namespace engine;

namespace {

// The shared log that components and systems write to through a raw pointer. Entries stay in call
// order, so comparing `lines` checks the order of the hooks as well as which ones ran.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Records every hook and one wait of each kind, tagged with the frame number.
class Recorder : public Component {
public:
    explicit Recorder(Journal* journal, std::string tag = "r") : m_journal(journal), m_tag(std::move(tag)) {}

    // An entry reads tag:what@frame, such as r:update@2. The frame count is 0 until the first
    // step, so hooks that run before any frame are marked @0.
    void Note(const std::string& what) {
        m_journal->Add(m_tag + ":" + what + "@" + std::to_string(GetWorld().GetTime().FrameCount()));
    }

    // OnStart reads this once, in the component's first frame, so it has to be set before the
    // world is stepped. Setting it right after AddComponent is early enough.
    bool startWaits = false;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override {
        Note("start");
        if (startWaits) {
            StartTask(WaitFrame());
            StartTask(WaitStep());
            StartTask(WaitEnd());
        }
    }
    void OnPhysicsStep() override { Note("physics"); }
    void OnUpdate() override { Note("update"); }
    void OnLateFrame() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // Each of the three tasks waits once and then leaves a note, so its entry marks the phase in
    // which that wait resumes. Started in frame 1, this one resumes in frame 2, after that frame's
    // update.
    Task WaitFrame() {
        co_await NextFrame();
        Note("task-frame");
    }
    Task WaitStep() {
        co_await NextPhysicsStep();
        Note("task-step");
    }
    Task WaitEnd() {
        co_await EndOfFrame();
        Note("task-end");
    }

    Journal* m_journal;
    std::string m_tag;
};

}  // namespace

TEST(WorldTest, FrameRunsHooksAndWaitsInOrder) {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    SceneObject& object = world.CreateObject("recorder");
    auto& recorder = object.AddComponent<Recorder>(&journal);
    recorder.startWaits = true;
    // AddComponent on an active object runs OnCreate and OnEnable at once; OnStart is left for the
    // first frame.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r:create@0", "r:enable@0"}));
    journal.lines.clear();

    // At 1/60 s a frame the first physics step falls in frame 2 (accumulated 0.033 s).
    world.StepFixed(2);
    // The end-of-frame wait started in OnStart resumes in the same frame, after the late hooks.
    std::vector<std::string> frameOne(journal.lines.begin(), journal.lines.begin() + 4);
    EXPECT_EQ(frameOne, (std::vector<std::string>{"r:start@1", "r:update@1", "r:late@1", "r:task-end@1"}));
    std::vector<std::string> frameTwo(journal.lines.begin() + 4, journal.lines.end());
    EXPECT_EQ(frameTwo, (std::vector<std::string>{"r:physics@2", "r:task-step@2", "r:update@2",
                                                  "r:task-frame@2", "r:late@2"}));
}

TEST(WorldTest, PhysicsStepsFollowGameTime) {
    struct Cases {
        double frameSeconds;
        double timeScale;
        int frames;
        int expectedSteps;
    };
    const Cases cases[] = {
        {1.0 / 60.0, 1.0, 60, 50},  // one second of game time
        {1.0 / 60.0, 0.5, 60, 25},
        {1.0 / 60.0, 0.0, 60, 0},  // frozen: no physics at all
        {0.5, 1.0, 1, 5},          // a long frame is capped at 0.1 s
    };
    // A physics step is 0.02 s of scaled time: 60 frames of 1/60 s make 1 s and 50 steps, half
    // speed makes 0.5 s and 25. The 0.5 s frame counts as 0.1 s and gives 5.
    for (const Cases& c : cases) {
        Journal journal;
        World world;
        world.CreateObject("r").AddComponent<Recorder>(&journal);
        world.GetTime().SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) world.Step(c.frameSeconds);
        // rfind with position 0 can match only at the start, so this is a prefix test that ignores
        // the frame number. A frame with several steps repeats its entry: the long frame leaves
        // five of r:physics@1.
        const auto steps = std::count_if(journal.lines.begin(), journal.lines.end(),
                                         [](const std::string& l) { return l.rfind("r:physics", 0) == 0; });
        EXPECT_EQ(steps, c.expectedSteps) << "dt " << c.frameSeconds << " scale " << c.timeScale;
    }
}

TEST(WorldTest, CreateRunsBeforeAnyEnableInANewTree) {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    SceneObject& root = world.CreateObject("root");
    // Has to come before the components are added, or AddComponent would run their create and
    // enable hooks at once and there would be no whole tree to wake together.
    root.SetActive(false);
    root.AddComponent<Recorder>(&journal, "a");
    SceneObject& child = world.CreateObject("child", &root);
    child.AddComponent<Recorder>(&journal, "b");
    EXPECT_TRUE(journal.lines.empty());  // inactive: nothing runs yet

    // Activation goes through the tree twice, parent before child each time: first the OnCreate
    // hooks, then the OnEnable hooks. An OnEnable can therefore rely on the tree's other
    // components having been created.
    root.SetActive(true);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"a:create@0", "b:create@0", "a:enable@0", "b:enable@0"}));

    journal.lines.clear();
    root.SetActive(false);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:disable@0", "b:disable@0"}));
}

TEST(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndClearsRefs) {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    SceneObject& parent = world.CreateObject("parent");
    auto& recorder = parent.AddComponent<Recorder>(&journal);
    SceneObject& child = world.CreateObject("child", &parent);
    // Refs let the test ask whether a target still lives. The plain references `parent` and
    // `child` can't tell, and must not be used once the objects are gone.
    Ref<SceneObject> parentRef(parent);
    Ref<SceneObject> childRef(child);
    Ref<Recorder> recorderRef(recorder);

    world.StepFixed(1);
    journal.lines.clear();
    world.Destroy(parent);
    world.Destroy(parent);   // a second request is harmless
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_TRUE(parent.IsDestroyRequested());

    // The request made after frame 1 is carried out in frame 2. It takes the child and the
    // component along, though only the parent was named.
    world.StepFixed(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(journal.lines.back(), "r:destroy@2");
    // OnDisable comes right before OnDestroy. Only the last two entries are checked, so the test
    // doesn't fix which other hooks still run in the object's final frame.
    EXPECT_EQ(journal.lines[journal.lines.size() - 2], "r:disable@2");
    EXPECT_EQ(world.LiveComponentCount(), 0u);
}

TEST(WorldTest, DestroyingAComponentKeepsItsObject) {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    SceneObject& object = world.CreateObject("o");
    auto& recorder = object.AddComponent<Recorder>(&journal);
    world.Destroy(recorder);
    world.StepFixed(1);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.Find("o"), &object);
}

TEST(WorldTest, DisabledComponentGetsNoUpdatesButKeepsItsState) {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    SceneObject& object = world.CreateObject("o");
    auto& recorder = object.AddComponent<Recorder>(&journal);
    world.StepFixed(1);
    recorder.SetEnabled(false);
    // Cleared after SetEnabled, because OnDisable has already run inside that call and left its
    // entry.
    journal.lines.clear();
    world.StepFixed(3);
    EXPECT_TRUE(journal.lines.empty());
    recorder.SetEnabled(true);
    world.StepFixed(1);
    // One frame plus three make the count 4 when OnEnable runs, inside SetEnabled and before the
    // next frame. The first update follows in frame 5.
    EXPECT_EQ(journal.lines.front(), "r:enable@4");
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "r:update@5"), journal.lines.end());
    // OnStart runs once in a component's life.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "r:start@5"), 0);
}

TEST(WorldTest, TemplatesNeverRunAndDontDestroyOnLoadMovesTheRoot) {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    SceneObject& tmpl = world.CreateTemplate("template");
    tmpl.AddComponent<Recorder>(&journal);
    world.StepFixed(3);
    // Not even OnCreate runs for a component on a template, and the type search below passes it
    // over.
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(world.IsTemplate(tmpl));
    EXPECT_TRUE(world.FindObjectsOfType<Recorder>().empty());

    SceneObject& root = world.CreateObject("keep");
    SceneObject& child = world.CreateObject("child", &root);
    world.DontDestroyOnLoad(child);
    EXPECT_EQ(root.GetScene(), &world.Scenes().PersistentScene());
}

TEST(WorldTest, ReparentingKeepsWorldPose) {
    World world;
    SceneObject& a = world.CreateObject("a");
    a.GetTransform().SetPosition({10, 0, 0});
    a.GetTransform().SetRotation(Euler(0, 90, 0));
    SceneObject& b = world.CreateObject("b");
    b.GetTransform().SetPosition({10, 0, 5});
    // SetParent keeps the world pose by default, so the local one is solved anew: the offset (0,
    // 0, 5) from a, turned back by 90 degrees, is (-5, 0, 0).
    b.SetParent(&a);
    EXPECT_NEAR(b.GetTransform().Position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -5.0f, 1e-4f);  // a's +x points to world -z
    EXPECT_EQ(a.FindChild("b"), &b);
    // With false the local values stay and the world pose changes: without a parent, local (-5, 0,
    // 0) is now the world position.
    b.SetParent(nullptr, false);
    EXPECT_NEAR(b.GetTransform().Position().x, -5.0f, 1e-4f);
    // A cycle is refused.
    a.SetParent(&b);
    // a already hangs under b, so this would close a loop and a walk up the parents would never
    // reach null. The call has no effect and b stays a root.
    b.SetParent(&a);
    EXPECT_EQ(b.Parent(), nullptr);
}

namespace {
class Faulty : public Component {
public:
    int updates = 0;

protected:
    void OnUpdate() override {
        // Counted before the throw, so the failing call is included. Only the second call throws,
        // which lets the third show that updates go on.
        ++updates;
        if (updates == 2) throw std::runtime_error("bad frame");
    }
};
}  // namespace

TEST(WorldTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Journal journal;
    World world;
    auto& faulty = world.CreateObject("faulty").AddComponent<Faulty>();
    world.CreateObject("recorder").AddComponent<Recorder>(&journal);
    world.StepFixed(3);
    // Three calls in three frames: the throw in frame 2 neither disables the component nor stops
    // its later updates.
    EXPECT_EQ(faulty.updates, 3);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "r:late@2"), 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "OnUpdate of a component on 'faulty' failed: bad frame");
}

namespace {
enum class DetachIn { Never, OnDisable, OnDestroy };

// Moves its object out from under its parent from inside a hook, and records the hooks it gets.
class Detacher : public Component {
public:
    Detacher(Journal* journal, DetachIn when) : m_journal(journal), m_when(when) {}

protected:
    void OnDisable() override {
        m_journal->Add(Owner().Name() + ":disable");
        // Leaving shortens the parent's child list while the siblings are still being visited. In
        // a plain walk by index, the removal of a would shift b into slot 0 while the walk goes on
        // to slot 1, now c, and b would miss its hook.
        if (m_when == DetachIn::OnDisable && Owner().Parent() != nullptr) Owner().SetParent(nullptr);
    }
    void OnDestroy() override {
        m_journal->Add(Owner().Name() + ":destroy");
        if (m_when == DetachIn::OnDestroy && Owner().Parent() != nullptr) Owner().SetParent(nullptr);
    }
    void OnUpdate() override { m_journal->Add(Owner().Name() + ":update"); }

private:
    Journal* m_journal;
    DetachIn m_when;
};
}  // namespace

// A child that leaves its parent inside a hook must not make its next sibling miss the same hook.
TEST(WorldTest, ChildLeavingItsParentInsideAHookDoesNotSkipItsSiblings) {
    struct Case {
        const char* what;
        DetachIn when;
        bool destroyParent;  // else the parent is deactivated
        const char* hookEverySiblingGets;
    };
    const Case cases[] = {
        {"deactivate, first child leaves in OnDisable", DetachIn::OnDisable, false, ":disable"},
        {"destroy, first child leaves in OnDisable", DetachIn::OnDisable, true, ":destroy"},
        {"destroy, first child leaves in OnDestroy", DetachIn::OnDestroy, true, ":destroy"},
    };
    for (const Case& c : cases) {
        Journal journal;
        World world;
        SceneObject& parent = world.CreateObject("parent");
        world.CreateObject("a", &parent).AddComponent<Detacher>(&journal, c.when);
        SceneObject& b = world.CreateObject("b", &parent);
        b.AddComponent<Detacher>(&journal, DetachIn::Never);
        world.CreateObject("c", &parent).AddComponent<Detacher>(&journal, DetachIn::Never);
        world.StepFixed(1);
        journal.lines.clear();

        if (c.destroyParent) {
            world.Destroy(parent);
        } else {
            parent.SetActive(false);
        }
        // Destruction needs a frame to be carried out, while deactivation has already run its
        // hooks. In that case the frames give b the chance to update if it were still active.
        world.StepFixed(2);
        for (const char* sibling : {"b", "c"}) {
            const std::string expected = std::string(sibling) + c.hookEverySiblingGets;
            // Exactly one entry is asked for, so a sibling visited twice fails as well as one that
            // was skipped.
            EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), expected), 1)
                << c.what << ": " << expected;
        }
        // After a destroy b is gone, so only the deactivated case may look at it.
        if (!c.destroyParent) {
            EXPECT_FALSE(b.GetComponent<Detacher>()->IsActiveAndEnabled()) << c.what;
            EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "b:update"), 0) << c.what;
        }
    }
}

namespace {
struct HookCounts {
    int physics = 0, update = 0, late = 0;
};

// Every way a component can override the frame hooks; each must still be called.
class DirectOverride : public Component {
public:
    HookCounts counts;

protected:
    void OnPhysicsStep() override { ++counts.physics; }
    void OnUpdate() override { ++counts.update; }
    void OnLateFrame() override { ++counts.late; }
};
// Virtual calls ignore access, so private overrides have to be reached like the others. Code that
// names &T::OnUpdate from outside the class couldn't do so here, and final rules out a helper
// derived from it.
class PrivateOverrideInFinalClass final : public Component {
public:
    HookCounts counts;

private:
    void OnPhysicsStep() override { ++counts.physics; }
    void OnUpdate() override { ++counts.update; }
    void OnLateFrame() override { ++counts.late; }
};
class PublicOverride : public Component {
public:
    HookCounts counts;
    void OnPhysicsStep() override { ++counts.physics; }
    void OnUpdate() override { ++counts.update; }
    void OnLateFrame() override { ++counts.late; }
};
// Declares nothing itself: the overrides and `counts` sit in the base, so a check that looks only
// at what the class declares would miss them.
class InheritsItsOverrides final : public DirectOverride {};
class OnlyLate : public Component {
public:
    HookCounts counts;

protected:
    void OnLateFrame() override { ++counts.late; }
};
class NoHooks : public Component {};

// The cast is unchecked, so T has to be the component's class or a base of it that holds `counts`.
// The test keeps its components as Component pointers, so each Kind carries the matching instance
// as a function pointer.
template <class T>
HookCounts& CountsOf(Component& component) {
    return static_cast<T&>(component).counts;
}
}  // namespace

TEST(WorldTest, FrameHooksReachEveryOverrideAndOnlyEnabledComponents) {
    World world;
    // Non-overriding and toggled components in between, so the per-hook bookkeeping is exercised.
    std::vector<Component*> toggled;
    for (int i = 0; i < 5; ++i) world.CreateObject("filler").AddComponent<NoHooks>();
    struct Kind {
        const char* what;
        Component* component;
        HookCounts& (*counts)(Component&);
        HookCounts expected;  // over three frames at 1/60 s after the first: three physics steps
    };
    std::vector<Kind> kinds = {
        {"direct",
         &world.CreateObject("a").AddComponent<DirectOverride>(),
         &CountsOf<DirectOverride>,
         {3, 3, 3}},
        {"private in final",
         &world.CreateObject("b").AddComponent<PrivateOverrideInFinalClass>(),
         &CountsOf<PrivateOverrideInFinalClass>,
         {3, 3, 3}},
        {"public",
         &world.CreateObject("c").AddComponent<PublicOverride>(),
         &CountsOf<PublicOverride>,
         {3, 3, 3}},
        {"inherited",
         &world.CreateObject("d").AddComponent<InheritsItsOverrides>(),
         &CountsOf<DirectOverride>,
         {3, 3, 3}},
        {"late only", &world.CreateObject("e").AddComponent<OnlyLate>(), &CountsOf<OnlyLate>, {0, 0, 3}},
    };
    for (int i = 0; i < 5; ++i)
        toggled.push_back(&world.CreateObject("toggled").AddComponent<DirectOverride>());
    world.StepFixed(1);  // OnStart; the hooks begin with this frame
    // Clears what the first frame counted, but for the kinds only. The toggled components keep
    // theirs, so their totals below include one update from that frame.
    for (Kind& kind : kinds) kind.counts(*kind.component) = {};
    for (int frame = 0; frame < 3; ++frame) {
        // Disable and re-enable some updating components mid-run, destroying one.
        toggled[frame]->SetEnabled(false);
        // toggled[3] must not be touched after this frame, when it is gone; the loop and the
        // checks below leave that index out.
        if (frame == 1) world.Destroy(toggled[3]);
        if (frame == 2) toggled[0]->SetEnabled(true);
        world.StepFixed(1);
    }
    for (const Kind& kind : kinds) {
        const HookCounts& c = kind.counts(*kind.component);
        // Frame 1 leaves 0.0167 s over. The next three frames bring the time to 0.0333, 0.03 and
        // 0.0267 s, each enough for one step of 0.02 s.
        EXPECT_EQ(c.physics, kind.expected.physics) << kind.what;
        EXPECT_EQ(c.update, kind.expected.update) << kind.what;
        EXPECT_EQ(c.late, kind.expected.late) << kind.what;
    }
    // toggled[0]: off for frames 0-1, on again for frame 2; [1], [2]: off from their frame; [4]: always on.
    EXPECT_EQ(CountsOf<DirectOverride>(*toggled[0]).update, 2);
    // With the first frame's update included, [1] adds loop frame 0 and gets 2, [2] adds frames 0
    // and 1 and gets 3, and [4] adds all three and gets 4.
    EXPECT_EQ(CountsOf<DirectOverride>(*toggled[1]).update, 2);
    EXPECT_EQ(CountsOf<DirectOverride>(*toggled[2]).update, 3);
    EXPECT_EQ(CountsOf<DirectOverride>(*toggled[4]).update, 4);
}

namespace {
// Records the systems' calls in each phase.
class PhaseRecorder : public WorldSystem {
public:
    PhaseRecorder(Journal* journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    void OnFrameBegin(World&) override { m_journal->Add("begin:" + m_name); }
    void OnLateFrame(World&) override { m_journal->Add("late:" + m_name); }
    void OnFrameEnd(World&) override { m_journal->Add("end:" + m_name); }

private:
    Journal* m_journal;
    std::string m_name;
};
// ORDER is a static member, so the rank belongs to the type and not to the instance. PhaseRecorder
// itself declares none, which makes it the unranked case.
struct ReadsInput : PhaseRecorder {
    static constexpr SystemOrder ORDER = SystemOrder::Interface;
    using PhaseRecorder::PhaseRecorder;
};
struct PollsInput : PhaseRecorder {
    static constexpr SystemOrder ORDER = SystemOrder::Input;
    using PhaseRecorder::PhaseRecorder;
};
struct Draws : PhaseRecorder {
    static constexpr SystemOrder ORDER = SystemOrder::Render;
    using PhaseRecorder::PhaseRecorder;
};
}  // namespace

TEST(WorldTest, SystemsRunByRankNotByTheOrderTheyWereAdded) {
    Journal journal;
    World world;
    world.AddSystem<Draws>(&journal, "draws");
    world.AddSystem<PhaseRecorder>(&journal, "unranked");
    world.AddSystem<ReadsInput>(&journal, "reads");
    world.AddSystem<PollsInput>(&journal, "polls");
    world.AddSystem<ReadsInput>(&journal, "reads2");
    world.StepFixed(1);
    // Systems of equal rank keep the order they were added in: reads before reads2. The one
    // without ORDER comes last, even after Render, and the end phase runs in the same order as
    // begin, not in reverse.
    const std::vector<std::string> order = {"polls", "reads", "reads2", "draws", "unranked"};
    for (const char* phase : {"begin:", "late:", "end:"}) {
        std::vector<std::string> expected;
        for (const std::string& name : order) expected.push_back(phase + name);
        std::vector<std::string> actual;
        std::copy_if(journal.lines.begin(), journal.lines.end(), std::back_inserter(actual),
                     [phase](const std::string& line) { return line.rfind(phase, 0) == 0; });
        EXPECT_EQ(actual, expected) << phase;
    }
    EXPECT_NE(world.GetSystem<PollsInput>(), nullptr);
}

namespace {
// Notes the animation pass in the same journal as the components' hooks.
class PosesCharacters : public WorldSystem {
public:
    explicit PosesCharacters(Journal* journal) : m_journal(journal) {}
    void OnAnimate(World& world) override {
        m_journal->Add("animate@" + std::to_string(world.GetTime().FrameCount()));
    }

private:
    Journal* m_journal;
};
}  // namespace

TEST(WorldTest, AnimationPassRunsAfterFrameTasksAndBeforeLateHooks) {
    Journal journal;
    World world;
    world.AddSystem<PosesCharacters>(&journal);
    world.CreateObject("recorder").AddComponent<Recorder>(&journal).startWaits = true;
    // Frame 2 is the one to look at: the physics step and the step and frame waits all fall in it,
    // so the animation pass can be placed against each of them.
    world.StepFixed(2);
    std::vector<std::string> frameTwo;
    std::copy_if(journal.lines.begin(), journal.lines.end(), std::back_inserter(frameTwo),
                 [](const std::string& line) { return line.ends_with("@2"); });
    EXPECT_EQ(frameTwo, (std::vector<std::string>{"r:physics@2", "r:task-step@2", "r:update@2",
                                                  "r:task-frame@2", "animate@2", "r:late@2"}));
}

TEST(WorldTest, CurrentNeverNamesADestroyedWorld) {
    {
        auto world = std::make_unique<World>();
        // The new world is constructed and becomes current before the assignment destroys the old
        // one, so the old one's destructor must not clear a current that has passed to another.
        world = std::make_unique<World>();  // built before the first one goes
        EXPECT_EQ(World::Current(), world.get());
    }
    EXPECT_EQ(World::Current(), nullptr);

    World outer;
    {
        auto first = std::make_unique<World>();
        auto second = std::make_unique<World>();
        first.reset();
        EXPECT_EQ(World::Current(), second.get());
    }
    // When `second` goes, current falls back past the already destroyed `first` to the world that
    // is still alive.
    EXPECT_EQ(World::Current(), &outer);
}
