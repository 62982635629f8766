#pragma once
// Turns a character's spine, head and eyes towards a target.
//
// The look goal is the target (or IKPosition when there is none), held within the clamp
// cone around the animated head direction. The spine bones share BodyWeight of the turn
// equally, each turning about its own pivot, the head takes HeadWeight of what remains,
// and each eye turns EyesWeight of the way to the target from where the head left it,
// within its own cone. An overall weight (LookAtWeight x IKPositionWeight) below 1
// blends every bone's local rotation from the animated one to the solved one (slerp), so
// at 0.5 the head's look direction turns about half the angle.
#include <vector>

#include "engine/Math.h"
#include "engine/ik/IkSolver.h"

namespace engine {

class Transform;
class HumanoidSkeleton;

class LookAtIK : public IkSolver {
public:
    // Parents first (e.g. spine, chest, neck); may be empty.
    std::vector<Ref<SceneObject>> spine;
    Ref<SceneObject> head;
    // Turned one by one; may be empty.
    std::vector<Ref<SceneObject>> eyes;
    // The head's looking direction in its own space. The eyes look the same way as the
    // head in the pose they have when the solver binds.
    Vector3 headAxis = Vec3::Forward;
    // Followed while set; otherwise the solver looks at IKPosition.
    Ref<SceneObject> target;

    // Sets spine (spine, chest, neck), head and eyes from the standard humanoid.
    void SetUpHumanoid(const HumanoidSkeleton& skeleton);

    float IKPositionWeight() const { return m_positionWeight; }
    void SetIKPositionWeight(float weight);
    // The overall weight, multiplied with the position weight.
    float LookAtWeight() const { return m_lookAtWeight; }
    void SetLookAtWeight(float weight);
    float BodyWeight() const { return m_bodyWeight; }
    void SetBodyWeight(float weight);
    float HeadWeight() const { return m_headWeight; }
    void SetHeadWeight(float weight);
    float EyesWeight() const { return m_eyesWeight; }
    void SetEyesWeight(float weight);
    // Cone limits, 0 free to 1 held on the animated direction: for the body and head, and for the eyes.
    float ClampWeight() const { return m_clampWeight; }
    void SetClampWeight(float weight);
    float ClampWeightEyes() const { return m_clampWeightEyes; }
    void SetClampWeightEyes(float weight);

    const Vector3& IKPosition() const { return m_ikPosition; }
    void SetIKPosition(const Vector3& position) { m_ikPosition = position; }

    // The head's look line now (zero without a head).
    Vector3 HeadPosition() const;
    Vector3 HeadDirection() const;

protected:
    SolveRank Rank() const override { return SolveRank::Head; }
    bool Bind() override;
    void Solve() override;

private:
    struct Eye {
        Transform* transform = nullptr;
        Vector3 axis = Vec3::Forward;
    };

    float m_positionWeight = 1.0f;
    float m_lookAtWeight = 1.0f;
    float m_bodyWeight = 0.5f;
    float m_headWeight = 1.0f;
    float m_eyesWeight = 1.0f;
    float m_clampWeight = 0.5f;
    float m_clampWeightEyes = 0.5f;
    Vector3 m_ikPosition{0.0f};
    std::vector<Transform*> m_spine;
    Transform* m_head = nullptr;
    std::vector<Eye> m_eyes;
    // Spine, head and eyes in that order, with their local rotations before the solve.
    std::vector<Transform*> m_bent;
    std::vector<Quaternion> m_animated;
};

}  // namespace engine
