#pragma once
// Keeps a walking character's feet on what is under them and lowers its body to match,
// by moving the full-body solver's foot and body targets and easing their weights. Once
// a frame, between the animation and the IK solvers, each grounded foot looks for
// walkable colliders around where the animation put it: preferred foot spots (triggers
// with the spot tag) win over plain surfaces, and the two feet never share a spot. A
// foot with nothing under it lets go, its target drifting back under the animated foot.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ik/BipedIK.h"
#include "engine/ik/IkBonePose.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace freefall {

class IkFeetGroundedSystem;

class IkFeetGrounded : public engine::Component {
public:
    static constexpr const char* LEFT_FOOT_TARGET = "LeftFootTarget";
    static constexpr const char* RIGHT_FOOT_TARGET = "RightFootTarget";
    static constexpr const char* BODY_TARGET = "BodyTarget";

    bool LeftGrounded = true;
    bool RightGrounded = true;
    bool BodyAligned = false;
    uint32_t _world = engine::LayerMask::NONE;  // layers of walkable surfaces
    float _radius = 1.0f;                       // search radius around each foot
    float RadiusFactor = 1.0f;                  // scales the search radius (the gait sets it)
    // In the character's right / up / forward axes: x and z shift where a foot looks,
    // y lifts the foot above what it stands on.
    engine::Vector3 _leftFootOffset{0.0f};
    engine::Vector3 _rightFootOffset{0.0f};
    engine::Vector3 _bodyOffset{0.0f};
    float _dynamic = 5.0f;     // speed of every easing, per second
    std::string _ikPointTag;   // tag of preferred foot spots; empty: none
    float _bodyWeight = 0.5f;  // body weight while aligned

    bool IsEnabled() const { return _isEnabled; }
    // Off, both feet and the body ease back to the animated pose (the component stays enabled).
    void SetIsEnabled(bool enabled) { _isEnabled = enabled; }

    float LeftFootWeight() const;
    void SetLeftFootWeight(float weight);
    float RightFootWeight() const;
    void SetRightFootWeight(float weight);
    float BodyWeight() const;
    void SetBodyWeight(float weight);

    engine::BipedIK* Solver() const { return _bipedIK.Get(); }
    // Null until the first frame.
    engine::SceneObject* LeftFootTarget() const { return _leftFootTarget.Get(); }
    engine::SceneObject* RightFootTarget() const { return _rightFootTarget.Get(); }
    engine::SceneObject* BodyTarget() const { return _bodyTarget.Get(); }
    // The foot spots claimed in the last frame (the left foot's is given up at the frame's end).
    engine::Collider* LeftIkPoint() const { return _leftIkPoint.Get(); }
    engine::Collider* RightIkPoint() const { return _rightIkPoint.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class IkFeetGroundedSystem;

    // The character's own axes this frame.
    struct Axes {
        engine::Vector3 right;
        engine::Vector3 up;
        engine::Vector3 forward;
    };
    struct FootSide {
        engine::IkEffector& effector;
        bool grounded;
        const engine::Vector3& offset;
        engine::SceneObject& target;
        engine::Ref<engine::Collider>& claim;
        const engine::Collider* otherClaim;
    };

    // The frame's work, run by the system after the animation and before the solvers.
    void Align();
    // After the solvers: what they left in the legs, to tell it from next frame's animation.
    void RememberPose();

    // Makes the targets on first use (or after they were destroyed) and hands them to the solver.
    void PrepareTargets(engine::BipedIK& solver);
    engine::SceneObject& MakeTarget(const char* name, const engine::Ref<engine::SceneObject>& at);
    // Follows the solver's bones; puts back the animated pose the solvers bent last frame.
    void RestoreAnimatedLegs(const engine::BipedIK& solver);
    void AlignFoot(const FootSide& side, const Axes& axes, float deltaTime);
    void AlignBody(engine::BipedIK& solver, const Axes& axes, float deltaTime);
    void EaseWeight(float& weight, float to, float deltaTime) const;

    engine::Ref<engine::BipedIK> _bipedIK;
    bool _isEnabled = true;
    bool _targetsSet = false;
    engine::Ref<engine::Collider> _leftIkPoint;
    engine::Ref<engine::Collider> _rightIkPoint;
    engine::Ref<engine::SceneObject> _leftFootTarget;
    engine::Ref<engine::SceneObject> _rightFootTarget;
    engine::Ref<engine::SceneObject> _bodyTarget;

    // Hips, then upper leg, lower leg and foot of each side, as the solver bends them.
    std::array<engine::SceneObject*, 7> _legBones{};
    std::array<engine::IkBonePose, 7> _legPoses{};
    std::vector<engine::Collider*> _nearby;  // one foot's search, reused every frame
};

}  // namespace freefall
