// Light state machines: handlers found by name, run from the shared updater.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "foundation/StateMachineLite.h"
#include "foundation/StateMachineUpdater.h"

using namespace engine;
using namespace VelmoraTools;

namespace lite_test {

// These tests run a light state machine over a two-value enum and record which named handlers it
// calls. The machine asks its target for a handler by a name joined from the state text and a
// phase, such as Idle_Start, and the shared updater runs the frame phases as the world steps. The
// fixture therefore creates the updater before a test builds its machine.
enum class EGate { Idle, Open };
std::string_view StateName(EGate gate) {
    return gate == EGate::Idle ? "Idle" : "Open";
}

class Gate : public StateMethodTarget {
public:
    std::vector<std::string> calls;
    // The name is copied into a string because the returned closure is called later, when the
    // viewed text may be gone. The closure also keeps a pointer to this gate, so the gate must
    // outlive the machine that holds it.
    std::function<void()> GetStateMethod(std::string_view methodName) override {
        const std::string name(methodName);
        if (name == "Open_PhysicsStep") return {};  // a missing handler is simply not called
        return [this, name] { calls.push_back(name); };
    }
};

}  // namespace lite_test

using namespace lite_test;

namespace {

struct StateMachineLiteFixture {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 0.02}};
    StateMachineUpdater& updater = world.CreateObject("updater").AddComponent<StateMachineUpdater>();
    Gate gate;
};

TEST(StateMachineLiteTest, RunsTheNamedHandlersOfTheCurrentStateFromTheUpdater) {
    StateMachineLiteFixture f;
    StateMachineLite<EGate> machine(&f.gate, EGate::Idle);
    f.world.StepFixed(1);
    machine.SetState(EGate::Open);
    machine.SetState(EGate::Open);  // unchanged: nothing runs
    f.world.StepFixed(1);
    // Open_PhysicsStep is absent because the gate returned an empty function for it; the remaining
    // Open handlers still run.
    EXPECT_EQ(f.gate.calls,
              (std::vector<std::string>{"Idle_Start", "Idle_PhysicsStep", "Idle_Update", "Idle_LateFrame",
                                        "Idle_End", "Open_Start", "Open_Update", "Open_LateFrame"}));
    EXPECT_EQ(machine.PreviousState(), EGate::Idle);
    EXPECT_EQ(machine.State(), EGate::Open);
}

TEST(StateMachineLiteTest, ElapsedTimeCountsGameTimeInTheCurrentState) {
    StateMachineLiteFixture f;
    StateMachineLite<EGate> machine(&f.gate, EGate::Idle);
    f.world.StepFixed(5);
    // Five steps of 0.02 s make 0.1 s; the tolerance absorbs float rounding.
    EXPECT_NEAR(machine.ElapsedTimeInState(), 0.1f, 1e-5f);
    machine.SetState(EGate::Open);
    EXPECT_EQ(machine.ElapsedTimeInState(), 0.0f);
}

TEST(StateMachineLiteTest, DestroyUnhooksTheMachine) {
    StateMachineLiteFixture f;
    StateMachineLite<EGate> machine(&f.gate, EGate::Idle);
    machine.Destroy();
    // Drops the calls logged so far, so that anything found after the steps would come from a
    // machine still hooked up.
    f.gate.calls.clear();
    f.world.StepFixed(3);
    EXPECT_TRUE(f.gate.calls.empty());
    EXPECT_EQ(f.updater.OnUpdateEvent.Count(), 0);
}

}  // namespace
