/*
 * Keeps each solver's binding state and the pose memory of its bones. Enabling registers the
 * solver with the world's IK system, which then calls PrepareFrame, Solve and FinishFrame in that
 * order. Binding happens lazily inside PrepareFrame, so editing bones takes effect only after
 * Rebind.
 */
#include "engine/ik/IkSolver.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/ik/IkSystem.h"

namespace engine {

// Only the component base is copied; the pose list stays empty and both flags stay false, so the
// copy binds on its own first frame.
IkSolver::IkSolver(const IkSolver& other) : Component(other) {}

void IkSolver::Rebind() {
    m_bound = false;
    m_bindFailed = false;
}

void IkSolver::OnEnable() {
    Rebind();
    IkSystem::Of(GetWorld()).Register(*this);
}

void IkSolver::OnDisable() {
    // The world may be tearing down its systems: never add one just to leave it.
    if (IkSystem* system = GetWorld().GetSystem<IkSystem>()) system->Unregister(*this);
}

size_t IkSolver::AddBone(SceneObject& bone) {
    m_poses.emplace_back(bone);
    return m_poses.size() - 1;
}

// A solver is bound, failed or not yet tried. The failed state is kept until Rebind, so a broken
// set-up logs its warning once instead of every frame.
bool IkSolver::PrepareFrame() {
    if (m_bound) {
        for (const IkBonePose& pose : m_poses) {
            if (pose.GetTransform() == nullptr) {
                Log::Warning(
                    "IK solver on '{0}': a bone was destroyed; the solver stops until it is set up again",
                    Owner().Name());
                m_bound = false;
                m_bindFailed = true;
                break;
            }
        }
    } else if (!m_bindFailed) {
        m_poses.clear();
        m_bound = Bind();
        m_bindFailed = !m_bound;
        // Bind may have added some bones before it failed.
        if (!m_bound) m_poses.clear();
    }
    if (!m_bound) return false;
    for (IkBonePose& pose : m_poses) pose.Restore();
    return true;
}

void IkSolver::FinishFrame() {
    for (IkBonePose& pose : m_poses) pose.Remember();
}

}  // namespace engine
