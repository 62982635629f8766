#pragma once
// The shared frame relay of the light state machines: a start-up singleton that
// raises its three lists every frame, physics step and late frame. (The lists carry
// an "Event" suffix because the component's own hooks already take the plain names.)
#include "engine/Event.h"
#include "foundation/SingletonAutoInitialize.h"

namespace VelmoraTools {

class StateMachineUpdater : public Core::DesignPatterns::SingletonAutoInitialize<StateMachineUpdater> {
public:
    engine::Event<> OnUpdateEvent;
    engine::Event<> OnPhysicsStepEvent;
    engine::Event<> OnLateFrameEvent;

protected:
    void OnUpdate() override { OnUpdateEvent.Invoke(); }
    void OnPhysicsStep() override { OnPhysicsStepEvent.Invoke(); }
    void OnLateFrame() override { OnLateFrameEvent.Invoke(); }
};

}  // namespace VelmoraTools
