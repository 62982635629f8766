#pragma once
// A subsystem the world drives at fixed points of its frame (input, physics,
// audio, rendering). Systems are owned by the world.
namespace engine {

class World;

// Where a system runs among the others in every phase, lowest first, whatever order
// they were added in: the interface reads the input polled in the same phase, and the
// listener and the picture follow the late-frame hooks. Equal ranks keep the order of
// adding. A system states its rank as `static constexpr SystemOrder ORDER`.
enum class SystemOrder : int {
    Input = 100,
    Interface = 200,
    Physics = 300,
    // The animation pass, in this order: tweened values land before the animator
    // reads its parameters, and the IK solvers bend the pose the animator wrote.
    Tweens = 310,
    Animation = 320,
    InverseKinematics = 330,
    // Late frame: the real camera follows its virtual cameras after the components
    // moved their targets, before the listener and the picture read its pose.
    Cameras = 350,
    Audio = 400,
    Services = 500,
    Render = 600,
    Unranked = 1000,  // systems that state no rank run after the engine's own
};

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Phase 1, after the clocks advance: poll input.
    virtual void OnFrameBegin(World&) {}
    // Phase 3, after the components' physics hooks: step the simulation, report contacts.
    virtual void OnPhysicsStep(World&, double /*stepSeconds*/) {}
    // Phase 4, after the update hooks and the frame's tasks: pose the characters.
    virtual void OnAnimate(World&) {}
    // Phase 5, after the components' late-frame hooks.
    virtual void OnLateFrame(World&) {}
    // Phase 6.
    virtual void OnRender(World&) {}
    // Phase 8, after deferred destruction and scene operations.
    virtual void OnFrameEnd(World&) {}

private:
    friend class World;
    SystemOrder m_order = SystemOrder::Unranked;
};

}  // namespace engine
