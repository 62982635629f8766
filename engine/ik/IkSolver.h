#pragma once
// Base of the IK solver components. The IK system runs every enabled solver once a
// frame, after the animation: first each solver puts back the animated pose of the
// bones it bends (see IkBonePose), then the solvers bend them, body solvers before
// head solvers before arm solvers so each works on the pose the earlier ones left.
// Bones are resolved once, at the first solve after enabling (or after Rebind()).
#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/ik/IkBonePose.h"

namespace engine {

class IkSystem;

class IkSolver : public Component {
public:
    // Resolves the bones again at the next solve, after the bone set-up was edited.
    void Rebind();
    // True once the bones resolved; false before the first solve or after a failure.
    bool IsBound() const { return m_bound; }

protected:
    // Where a kind of solver runs in the IK pass, lowest first.
    enum class SolveRank : int { Body = 0, Head = 1, Arm = 2 };

    IkSolver() = default;
    // A copy resolves its own bones: the cached poses belong to the original.
    IkSolver(const IkSolver& other);

    void OnEnable() override;
    void OnDisable() override;

    virtual SolveRank Rank() const = 0;
    // Resolves the authored bones and registers each bent bone with AddBone. Returns
    // false after logging what is missing; the solver then waits for Rebind().
    virtual bool Bind() = 0;
    // Bends the bones from the restored pose.
    virtual void Solve() = 0;

    // Remembers `bone`'s animated pose every frame; returns its index for BonePose.
    size_t AddBone(SceneObject& bone);
    const IkBonePose& BonePose(size_t index) const { return m_poses[index]; }

private:
    friend class IkSystem;

    // The IK pass's three steps for this solver; false when it cannot run this frame.
    bool PrepareFrame();
    void SolveFrame() { Solve(); }
    void FinishFrame();

    std::vector<IkBonePose> m_poses;
    bool m_bound = false;
    bool m_bindFailed = false;
};

}  // namespace engine
