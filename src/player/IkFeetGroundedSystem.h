#pragma once
// Runs every enabled IkFeetGrounded once a frame after the animator has posed the legs
// and before the IK solvers bend them, so the feet search from the animated pose and
// the solvers reach this frame's targets.
#include <vector>

#include "engine/WorldSystem.h"

namespace freefall {

class IkFeetGrounded;

class IkFeetGroundedSystem : public engine::WorldSystem {
public:
    // Between the animation and the inverse kinematics of the animation pass.
    static constexpr engine::SystemOrder ORDER =
        static_cast<engine::SystemOrder>(static_cast<int>(engine::SystemOrder::Animation) + 5);
    static_assert(ORDER < engine::SystemOrder::InverseKinematics);

    // The world's system, added on first use.
    static IkFeetGroundedSystem& Of(engine::World& world);

    void Register(IkFeetGrounded& feet);
    void Unregister(IkFeetGrounded& feet);
    size_t Count() const { return m_feet.size(); }

    void OnAnimate(engine::World& world) override;
    void OnLateFrame(engine::World& world) override;

private:
    std::vector<IkFeetGrounded*> m_feet;  // in the order of enabling
};

}  // namespace freefall
