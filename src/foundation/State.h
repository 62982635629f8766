#pragma once
// One state of a StateMachineComponent<M>: a component on the machine's object.
// The machine calls the hooks; only the current state receives the update hooks.
// Overrides of StartState and EndState call these first (they keep Activate()).
#include "engine/Component.h"
#include "engine/Ref.h"

namespace VelmoraTools {

template <class M>
class State : public engine::Component {
public:
    M* Context() const { return context.Get(); }
    bool Activate() const { return activate; }

    // Makes this state the machine's current one.
    void EnableState() {
        if (M* machine = context.Get()) machine->SwitchToState(this);
    }
    // Leaves the machine without a current state (ending the current one).
    void DisableState() {
        if (M* machine = context.Get()) machine->SwitchToState(static_cast<State*>(nullptr));
    }

    virtual void InitializeState(M* stateMachine) { context = stateMachine; }
    virtual void StartState() { activate = true; }
    virtual void UpdateState() {}
    virtual void PhysicsStepState() {}
    virtual void LateFrameState() {}
    virtual void EndState() { activate = false; }

protected:
    engine::Ref<M> context;
    bool activate = false;
};

}  // namespace VelmoraTools
