#pragma once
// Runs the IK solvers after the animation system each frame (see IkSolver for the order).
#include <vector>

#include "engine/WorldSystem.h"

namespace engine {

class IkSolver;

class IkSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::InverseKinematics;

    // The world's IK system, added on first use.
    static IkSystem& Of(World& world);

    void Register(IkSolver& solver);
    void Unregister(IkSolver& solver);
    size_t SolverCount() const { return m_solvers.size(); }

    void OnAnimate(World& world) override;

private:
    // Kept in solve order; equal ranks keep the order of enabling.
    std::vector<IkSolver*> m_solvers;
    // Solvers that run this frame (a scratch list reused every frame).
    std::vector<IkSolver*> m_running;
};

}  // namespace engine
