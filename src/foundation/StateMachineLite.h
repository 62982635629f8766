#pragma once
// A light state machine whose states are the values of an enumeration and whose
// handlers are methods of a StateMethodTarget, driven by the StateMachineUpdater.
//
// Naming rule: the enumeration provides, findable by argument-dependent lookup,
//     std::string_view StateName(TEnum value);
// and the handlers of a state are the target's methods named
//     "<StateName>_Start", "<StateName>_Update", "<StateName>_PhysicsStep",
//     "<StateName>_LateFrame", "<StateName>_End"
// (any of them may be missing). They are looked up once per state value and cached.
//
// Timing: the start handler of the initial state runs in the constructor. SetState
// with a new value runs the old state's end handler, then the new one's start
// handler. ElapsedTimeInState() is the game time spent in the current state, summed
// each frame just before its update handler runs, and starts at 0 on every change.
//
// The target must outlive the machine; Destroy() (also run by the destructor)
// unhooks it from the updater.
#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "foundation/StateMachineUpdater.h"
#include "foundation/StateMethodTarget.h"

namespace VelmoraTools {

template <class TEnum>
concept NamedStateEnum = std::is_enum_v<TEnum> && requires(TEnum value) {
    { StateName(value) } -> std::convertible_to<std::string_view>;
};

template <NamedStateEnum TEnum>
class StateMachineLite {
public:
    struct StateMethodCache {
        std::function<void()> startState;
        std::function<void()> updateState;
        std::function<void()> physicsStepState;
        std::function<void()> lateFrameState;
        std::function<void()> endState;
    };

    StateMachineLite(StateMethodTarget* objectTarget, TEnum initialState)
        : objectTarget(objectTarget), _state(initialState), previousState(initialState) {
        StateMachineUpdater* updater = StateMachineUpdater::Instance();
        if (updater == nullptr) {
            engine::Log::Error(
                "StateMachineLite: no StateMachineUpdater is running; the machine is not updated");
        } else {
            _updater = updater;
            updater->OnUpdateEvent.Add(this, &StateMachineLite::RelayUpdate);
            updater->OnPhysicsStepEvent.Add(this, &StateMachineLite::RelayPhysicsStep);
            updater->OnLateFrameEvent.Add(this, &StateMachineLite::RelayLateFrame);
        }
        _current = &ConfigureAndCacheState(_state);
        Call(_current->startState);
    }
    ~StateMachineLite() { Destroy(); }
    StateMachineLite(const StateMachineLite&) = delete;
    StateMachineLite& operator=(const StateMachineLite&) = delete;

    TEnum State() const { return _state; }
    void SetState(TEnum next) {
        if (next == _state) return;
        Call(_current->endState);
        previousState = _state;
        _state = next;
        elapsedTimeInState = 0.0f;
        _current = &ConfigureAndCacheState(next);
        Call(_current->startState);
    }
    TEnum PreviousState() const { return previousState; }
    float ElapsedTimeInState() const { return elapsedTimeInState; }

    void Destroy() {
        if (StateMachineUpdater* updater = _updater.Get()) {
            updater->OnUpdateEvent.Remove(this, &StateMachineLite::RelayUpdate);
            updater->OnPhysicsStepEvent.Remove(this, &StateMachineLite::RelayPhysicsStep);
            updater->OnLateFrameEvent.Remove(this, &StateMachineLite::RelayLateFrame);
        }
        _updater.Reset();
    }

private:
    std::function<void()> GetDelegateForMethod(const std::string& methodName) {
        return objectTarget != nullptr ? objectTarget->GetStateMethod(methodName) : std::function<void()>();
    }

    // Cached entries never move, so a handler that changes the state keeps running safely.
    const StateMethodCache& ConfigureAndCacheState(TEnum stateEnum) {
        auto cached = _stateCache.find(stateEnum);
        if (cached != _stateCache.end()) return cached->second;
        const std::string name(StateName(stateEnum));
        StateMethodCache handlers{
            GetDelegateForMethod(name + "_Start"), GetDelegateForMethod(name + "_Update"),
            GetDelegateForMethod(name + "_PhysicsStep"), GetDelegateForMethod(name + "_LateFrame"),
            GetDelegateForMethod(name + "_End")};
        return _stateCache.emplace(stateEnum, std::move(handlers)).first->second;
    }

    static void Call(const std::function<void()>& handler) {
        if (handler) handler();
    }

    void RelayUpdate() {
        if (engine::World* world = engine::World::Current()) {
            elapsedTimeInState += static_cast<float>(world->GetTime().DeltaTime());
        }
        Call(_current->updateState);
    }
    void RelayPhysicsStep() { Call(_current->physicsStepState); }
    void RelayLateFrame() { Call(_current->lateFrameState); }

    StateMethodTarget* objectTarget;
    TEnum _state;
    TEnum previousState;
    float elapsedTimeInState = 0.0f;
    std::map<TEnum, StateMethodCache> _stateCache;
    const StateMethodCache* _current = nullptr;
    engine::Ref<StateMachineUpdater> _updater;
};

}  // namespace VelmoraTools
