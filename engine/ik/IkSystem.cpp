#include "engine/ik/IkSystem.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/ik/IkSolver.h"

namespace engine {

IkSystem& IkSystem::Of(World& world) {
    if (IkSystem* existing = world.GetSystem<IkSystem>()) return *existing;
    return world.AddSystem<IkSystem>();
}

void IkSystem::Register(IkSolver& solver) {
    if (std::find(m_solvers.begin(), m_solvers.end(), &solver) != m_solvers.end()) return;
    const auto position = std::upper_bound(
        m_solvers.begin(), m_solvers.end(), solver.Rank(),
        [](IkSolver::SolveRank rank, const IkSolver* other) { return rank < other->Rank(); });
    m_solvers.insert(position, &solver);
    m_running.reserve(m_solvers.size());
}

void IkSystem::Unregister(IkSolver& solver) {
    std::erase(m_solvers, &solver);
}

void IkSystem::OnAnimate(World&) {
    // Every solver puts its bones back before any bends them, so solvers sharing a bone
    // agree on the animated pose.
    m_running.clear();
    for (IkSolver* solver : m_solvers) {
        if (solver->PrepareFrame()) m_running.push_back(solver);
    }
    for (IkSolver* solver : m_running) solver->SolveFrame();
    for (IkSolver* solver : m_running) solver->FinishFrame();
}

}  // namespace engine
