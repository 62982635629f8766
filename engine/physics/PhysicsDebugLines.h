#pragma once
// The physics debug view: the outlines of every collider (solid bodies by state,
// triggers in their own colour) and the contact points of touching pairs, as
// world-space lines for the renderer. Reads the simulation as of its last step.
#include <vector>

#include "engine/render/DebugLine.h"

namespace engine {

class PhysicsSystem;

class PhysicsDebugLines {
public:
    static constexpr Color STATIC_COLOR{0.60f, 0.60f, 0.60f, 1.0f};
    static constexpr Color DYNAMIC_COLOR{0.20f, 1.00f, 0.30f, 1.0f};
    static constexpr Color SLEEPING_COLOR{0.15f, 0.45f, 0.20f, 1.0f};
    static constexpr Color KINEMATIC_COLOR{0.30f, 0.60f, 1.00f, 1.0f};
    static constexpr Color TRIGGER_COLOR{1.00f, 0.85f, 0.10f, 1.0f};
    static constexpr Color CONTACT_COLOR{1.00f, 0.20f, 0.20f, 1.0f};
    // Length of the stroke drawn along each contact normal, in metres.
    static constexpr float CONTACT_NORMAL_LENGTH = 0.3f;

    // Appends the lines to `out` (which keeps its storage between frames).
    static void Collect(PhysicsSystem& physics, std::vector<DebugLine>& out);
};

}  // namespace engine
