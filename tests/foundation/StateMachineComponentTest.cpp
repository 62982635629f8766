// Component state machines: registration at creation, hook order, exact-class lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "foundation/StateMachineComponent.h"

using namespace engine;
using namespace VelmoraTools;

namespace {

// These tests drive a Door state machine whose states log each hook call into one shared list. The
// fixture builds a game object holding the machine and two states, A and B, and clears the list
// first, so each test starts with an empty log. Tests then switch, disable or remove states, step
// the world so that the frame hooks run, and compare the log or the current state with what is
// expected. The log is global, so its contents depend on the fixture being built before anything
// is checked.
class Door;
std::vector<std::string> hooks;

class DoorState : public State<Door> {
public:
    explicit DoorState(std::string name = "") : name(std::move(name)) {}
    std::string name;
    void StartState() override {
        // The base class hook runs before the log entry is made; EndState keeps the same order.
        State::StartState();
        hooks.push_back(name + ".Start");
    }
    void UpdateState() override { hooks.push_back(name + ".Update"); }
    void PhysicsStepState() override { hooks.push_back(name + ".Physics"); }
    void LateFrameState() override { hooks.push_back(name + ".Late"); }
    void EndState() override {
        State::EndState();
        hooks.push_back(name + ".End");
    }
};
class Opened : public DoorState {
public:
    Opened() : DoorState("A") {}
};
class Closed : public DoorState {
public:
    Closed() : DoorState("B") {}
};
class Locked : public Closed {};  // a subclass of Closed, not registered

class Door : public StateMachineComponent<Door> {};

struct StateMachineComponentFixture {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 0.02}};
    // Member order matters here: MakeObject uses world, so world must be declared above, and the
    // three pointers below are looked up on the finished object.
    SceneObject& object = MakeObject();
    Door* door = object.GetComponent<Door>();
    Opened* a = object.GetComponent<Opened>();
    Closed* b = object.GetComponent<Closed>();

    SceneObject& MakeObject() {
        hooks.clear();
        SceneObject& o = world.CreateObject("door");
        // The object stays inactive until both states and the machine are attached. The machine is
        // added between the two states, so the registration test also covers a state that is added
        // after it.
        o.SetActive(false);
        o.AddComponent<Opened>();
        o.AddComponent<Door>();
        o.AddComponent<Closed>();
        o.SetActive(true);
        return o;
    }
};

TEST(StateMachineComponentTest, CreationRegistersEveryStateInOrderWithNoneCurrent) {
    StateMachineComponentFixture f;
    EXPECT_EQ(f.door->States(), (std::vector<State<Door>*>{f.a, f.b}));
    EXPECT_EQ(f.door->CurrentState(), nullptr);
    EXPECT_FALSE(f.a->Activate());
    EXPECT_FALSE(f.b->Activate());
    EXPECT_EQ(f.a->Context(), f.door);
}

TEST(StateMachineComponentTest, SwitchingEndsTheOldStateBeforeStartingTheNewOne) {
    StateMachineComponentFixture f;
    f.door->SwitchToState<Opened>();
    f.door->SwitchToState<Opened>();  // already current: not restarted
    EXPECT_TRUE(f.a->Activate());
    // One fixed step runs the physics, update and late hooks of the current state once each, in
    // that order.
    f.world.StepFixed(1);
    f.door->SwitchToState(f.b);
    EXPECT_FALSE(f.a->Activate());
    EXPECT_TRUE(f.b->Activate());
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"A.Start", "A.Physics", "A.Update", "A.Late", "A.End", "B.Start"}));
}

TEST(StateMachineComponentTest, UnknownOrSubclassTypesLeaveTheCurrentStateRunning) {
    StateMachineComponentFixture f;
    f.door->SwitchToState<Opened>();
    EXPECT_EQ(f.door->GetState<Locked>(), nullptr);
    // DoorState is a base of both registered states, yet the lookup compares exact classes and
    // finds neither.
    EXPECT_EQ(f.door->GetState<DoorState>(), nullptr) << "a base class does not match either";
    f.door->SwitchToState<Locked>();
    EXPECT_EQ(f.door->CurrentState(), f.a);
    EXPECT_TRUE(f.a->Activate());
}

TEST(StateMachineComponentTest, DisableStateEndsTheCurrentStateAndLaterFramesCallNoState) {
    StateMachineComponentFixture f;
    f.b->EnableState();
    f.b->DisableState();
    EXPECT_EQ(f.door->CurrentState(), nullptr);
    EXPECT_FALSE(f.b->Activate());
    // Drops what enabling and disabling logged, so the final check sees only calls made by the
    // three later steps.
    hooks.clear();
    f.world.StepFixed(3);
    EXPECT_TRUE(hooks.empty());
}

TEST(StateMachineComponentTest, RemoveStateOnlyDropsItFromTheList) {
    StateMachineComponentFixture f;
    f.door->SwitchToState<Closed>();
    // Removal does not end the state: it stays current and active although the list no longer
    // holds it.
    f.door->RemoveState(f.b);
    EXPECT_EQ(f.door->States(), (std::vector<State<Door>*>{f.a}));
    EXPECT_EQ(f.door->CurrentState(), f.b);
    EXPECT_TRUE(f.b->Activate());
}

}  // namespace
