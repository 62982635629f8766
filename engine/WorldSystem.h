#pragma once
// A subsystem the world drives at fixed points of its frame (input, physics,
// audio, rendering). Systems are owned by the world.
namespace engine {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Phase 1, after the clocks advance: poll input.
    virtual void OnFrameBegin(World&) {}
    // Phase 3, after the components' physics hooks: step the simulation, report contacts.
    virtual void OnPhysicsStep(World&, double /*stepSeconds*/) {}
    // Phase 5, after the components' late-frame hooks.
    virtual void OnLateFrame(World&) {}
    // Phase 6.
    virtual void OnRender(World&) {}
    // Phase 8, after deferred destruction and scene operations.
    virtual void OnFrameEnd(World&) {}
};

}  // namespace engine
