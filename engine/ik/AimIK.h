#pragma once
// Turns a chain of bones so that an aim transform's axis points at a target: a gun
// arm (upper arm, lower arm, hand, with the hand or a barrel as the aim transform).
//
// Each iteration walks the chain from its first bone and turns each bone about its own
// pivot by its weight's share of the turn that would carry the aim line through the
// goal, so a chain whose last bone has weight 1 aims exactly after one pass. The goal is
// the target (or IKPosition when there is none), held within the clamp cone around the
// animated aim direction. A position weight below 1 blends each bone's local rotation
// from the animated one to the solved one (slerp), so at 0.5 the aim direction turns
// about half the angle.
#include <vector>

#include "engine/Math.h"
#include "engine/ik/IkSolver.h"

namespace engine {

class Transform;

class AimIK : public IkSolver {
public:
    struct ChainBone {
        Ref<SceneObject> bone;
        float weight = 1.0f;  // share of the turn this bone takes, 0..1
    };

    // The bones that turn, parents first.
    std::vector<ChainBone> bones;
    // Carries the aim axis; usually the chain's last bone or a child of it.
    Ref<SceneObject> aimTransform;
    // The aim axis in the aim transform's own space.
    Vector3 axis = Vec3::Forward;
    // Followed while set; otherwise the solver aims at IKPosition.
    Ref<SceneObject> target;
    int iterations = 4;
    // Stop iterating once the aim is this close, in degrees.
    float tolerance = 0.01f;

    float IKPositionWeight() const { return m_positionWeight; }
    void SetIKPositionWeight(float weight);
    // 0 turns freely; towards 1 the aim stays closer to the animated direction.
    float ClampWeight() const { return m_clampWeight; }
    void SetClampWeight(float weight);

    // The world position aimed at: the target's position while there is a target
    // (updated every solve), else the one set here.
    const Vector3& IKPosition() const { return m_ikPosition; }
    void SetIKPosition(const Vector3& position) { m_ikPosition = position; }

    // The aim line now: the aim transform's position and the world direction of its axis.
    // Zero when the aim transform is missing.
    Vector3 AimPosition() const;
    Vector3 AimDirection() const;
    // The solver's own frame is the aim transform's: `shift` taken along its axes and
    // added to the aim position (scale ignored), e.g. a muzzle ahead of the hand. The
    // zero vector when the aim transform is missing.
    Vector3 ShiftedAimPosition(const Vector3& shift) const;
    // Null when the aim transform is missing.
    const Transform* AimFrame() const;

protected:
    SolveRank Rank() const override { return SolveRank::Arm; }
    bool Bind() override;
    void Solve() override;

private:
    struct BoundBone {
        Transform* transform = nullptr;
        float weight = 1.0f;
        Quaternion animated{1.0f, 0.0f, 0.0f, 0.0f};  // local rotation before this solve
    };

    float m_positionWeight = 1.0f;
    float m_clampWeight = 0.1f;
    Vector3 m_ikPosition{0.0f};
    std::vector<BoundBone> m_chain;
    Transform* m_aim = nullptr;
};

}  // namespace engine
