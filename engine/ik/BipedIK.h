#pragma once
// The legs and body of a biped. The body effector moves the hips (the body bone) from
// their animated position towards its target by its weight; then each foot effector
// bends its leg (the foot bone, its parent the lower leg, and that one's parent the upper
// leg) so the foot goes from where the body left it towards its target by its weight.
// The legs are solved analytically in the plane through hip, goal and knee hint, so the
// knee bends towards the hint; a goal out of reach stretches the leg straight towards
// it. The feet keep their animated world rotation.
#include "engine/Math.h"
#include "engine/ik/IkEffector.h"
#include "engine/ik/IkSolver.h"

namespace engine {

class HumanoidSkeleton;
class Transform;

enum class BipedEffector { LeftFoot, RightFoot, Body };

class BipedIK : public IkSolver {
public:
    IkEffector leftFoot;
    IkEffector rightFoot;
    IkEffector body;
    // Objects the knees bend towards; without one, a knee bends along bendDirection.
    Ref<SceneObject> leftKneeHint;
    Ref<SceneObject> rightKneeHint;
    // The direction the knees bend in, in the space of the solver's own object.
    Vector3 bendDirection = Vec3::Forward;

    // Sets the three effectors' bones from the standard humanoid (targets and weights stay).
    void SetUpHumanoid(const HumanoidSkeleton& skeleton);

    IkEffector& Effector(BipedEffector which);
    const IkEffector& Effector(BipedEffector which) const;

protected:
    SolveRank Rank() const override { return SolveRank::Body; }
    bool Bind() override;
    void Solve() override;

private:
    struct Leg {
        Transform* upper = nullptr;
        Transform* lower = nullptr;
        Transform* foot = nullptr;
    };

    bool BindLeg(const IkEffector& effector, const char* name, Leg& leg);
    void SolveLeg(const Leg& leg, const IkEffector& effector, const Ref<SceneObject>& kneeHint);

    Leg m_left;
    Leg m_right;
    Transform* m_body = nullptr;
};

}  // namespace engine
