#pragma once
// A state machine whose states are components (State<M>) on its own object.
// M is the concrete machine: class Door : public StateMachineComponent<Door>.
// At creation it registers every State<M> on the object, in component order, with
// no state current; each frame, physics step and late frame go to the current
// state only. Derived OnCreate/OnUpdate/OnPhysicsStep/OnLateFrame overrides call
// these first. The current state is read with CurrentState().
#include <algorithm>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "foundation/State.h"

namespace VelmoraTools {

template <class M>
class StateMachineComponent : public engine::Component {
public:
    using StateType = VelmoraTools::State<M>;

    std::vector<StateType*> States() const {
        std::vector<StateType*> live;
        for (const engine::Ref<StateType>& each : states) {
            if (each) live.push_back(each.Get());
        }
        return live;
    }
    StateType* CurrentState() const { return state.Get(); }

    void AddState(StateType* added) {
        if (added == nullptr) return;
        states.push_back(added);
        added->InitializeState(static_cast<M*>(this));
    }

    // Drops the state from the list; a current state keeps running.
    void RemoveState(StateType* removed) {
        auto found = std::find_if(states.begin(), states.end(),
                                  [removed](const engine::Ref<StateType>& s) { return s.Get() == removed; });
        if (found != states.end()) states.erase(found);
    }

    // The first registered state whose class is exactly S (subclasses do not match).
    template <class S>
    S* GetState() const {
        return static_cast<S*>(GetState(typeid(S)));
    }
    StateType* GetState(const std::type_info& type) const {
        for (const engine::Ref<StateType>& each : states) {
            if (each && typeid(*each.Get()) == type) return each.Get();
        }
        return nullptr;
    }

    template <class S>
    void SwitchToState() {
        SwitchToState(typeid(S));
    }
    // Does nothing when no registered state has exactly that class.
    void SwitchToState(const std::type_info& type) {
        if (StateType* found = GetState(type)) SwitchToState(found);
    }
    void SwitchToState(StateType* next) {
        StateType* current = state.Get();
        if (next == current) return;
        if (current != nullptr) current->EndState();
        state = next;
        if (next != nullptr) next->StartState();
    }

protected:
    void OnCreate() override {
        // A copied machine starts over with its own states, none current.
        states.clear();
        state = nullptr;
        for (StateType* each : Owner().template GetComponents<StateType>()) AddState(each);
    }
    void OnUpdate() override {
        if (StateType* current = state.Get()) current->UpdateState();
    }
    void OnPhysicsStep() override {
        if (StateType* current = state.Get()) current->PhysicsStepState();
    }
    void OnLateFrame() override {
        if (StateType* current = state.Get()) current->LateFrameState();
    }

    std::vector<engine::Ref<StateType>> states;
    engine::Ref<StateType> state;
};

}  // namespace VelmoraTools
