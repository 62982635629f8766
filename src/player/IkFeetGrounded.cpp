/*
 * Moves three target objects that a biped solver pulls the feet and body towards, so the character
 * stands on nearby surfaces. OnEnable registers the component with IkFeetGroundedSystem. Align
 * restores the animated legs, makes sure the targets exist, then places the left foot, the right
 * foot and the body, which reads both foot targets and so has to come last. RememberPose works on
 * the same bone records that the next Align restores. Positions and weights are eased from frame
 * to frame, so state carries over between calls.
 */
#include "player/IkFeetGrounded.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "player/IkFeetGroundedSystem.h"

namespace freefall {

namespace {

// Slots in the seven-entry bone arrays: hips at 0, left leg at 1 to 3, right leg at 4 to 6.
// Parents stand before children, and the restore loop relies on that order.
constexpr size_t HIPS = 0;
constexpr size_t LEFT_LEG = 1;   // upper, lower, foot
constexpr size_t RIGHT_LEG = 4;  // upper, lower, foot

// The upper leg, lower leg and foot above a foot bone, as the solver bends them.
void LegAbove(engine::SceneObject* foot, engine::SceneObject** leg) {
    // Needs room for three entries. Where the foot or a parent is missing the entry becomes null,
    // and later loops skip it.
    engine::SceneObject* lower = foot != nullptr ? foot->Parent() : nullptr;
    leg[0] = lower != nullptr ? lower->Parent() : nullptr;
    leg[1] = lower;
    leg[2] = foot;
}

}  // namespace

void IkFeetGrounded::OnCreate() {
    // A copy starts afresh: targets, claims and remembered poses belong to the original.
    _targetsSet = false;
    _leftFootTarget = nullptr;
    _rightFootTarget = nullptr;
    _bodyTarget = nullptr;
    _leftIkPoint = nullptr;
    _rightIkPoint = nullptr;
    _legBones = {};
    _legPoses = {};
    _bipedIK = GetComponent<engine::BipedIK>();
    if (!_bipedIK) {
        engine::Log::Warning("IkFeetGrounded on '{0}': no BipedIK on the object; the feet are not grounded",
                             Owner().Name());
    }
}

void IkFeetGrounded::OnEnable() {
    IkFeetGroundedSystem::Of(GetWorld()).Register(*this);
}

void IkFeetGrounded::OnDisable() {
    // The lookup can give null, and then there is no registration left to remove.
    if (IkFeetGroundedSystem* system = GetWorld().GetSystem<IkFeetGroundedSystem>())
        system->Unregister(*this);
    // Nothing eases the weights while disabled: hand the legs back to the animation now.
    if (_bipedIK) {
        _bipedIK->leftFoot.positionWeight = 0.0f;
        _bipedIK->rightFoot.positionWeight = 0.0f;
        _bipedIK->body.positionWeight = 0.0f;
    }
}

void IkFeetGrounded::OnDestroy() {
    engine::World& world = GetWorld();
    // The targets hang under the character's parent, not under the character, so they would
    // outlive it if they were not destroyed here.
    world.Destroy(_leftFootTarget.Get());
    world.Destroy(_rightFootTarget.Get());
    world.Destroy(_bodyTarget.Get());
}

float IkFeetGrounded::LeftFootWeight() const {
    return _bipedIK ? _bipedIK->leftFoot.positionWeight : 0.0f;
}
void IkFeetGrounded::SetLeftFootWeight(float weight) {
    if (_bipedIK) _bipedIK->leftFoot.positionWeight = weight;
}
float IkFeetGrounded::RightFootWeight() const {
    return _bipedIK ? _bipedIK->rightFoot.positionWeight : 0.0f;
}
void IkFeetGrounded::SetRightFootWeight(float weight) {
    if (_bipedIK) _bipedIK->rightFoot.positionWeight = weight;
}
float IkFeetGrounded::BodyWeight() const {
    return _bipedIK ? _bipedIK->body.positionWeight : 0.0f;
}
void IkFeetGrounded::SetBodyWeight(float weight) {
    if (_bipedIK) _bipedIK->body.positionWeight = weight;
}

void IkFeetGrounded::Align() {
    engine::BipedIK* solver = _bipedIK.Get();
    if (solver == nullptr) return;
    // Has to come first: the probes below start from the foot bones, and unrestored bones would
    // feed the last correction into the next one.
    RestoreAnimatedLegs(*solver);
    PrepareTargets(*solver);
    const float deltaTime = static_cast<float>(GetWorld().GetTime().DeltaTime());
    const engine::Transform& character = GetTransform();
    const Axes axes{character.Right(), character.Up(), character.Forward()};

    // The left foot keeps off the spot the right foot held last frame, the right foot
    // off the one the left foot takes now.
    AlignFoot({solver->leftFoot, _isEnabled && LeftGrounded, _leftFootOffset, *_leftFootTarget, _leftIkPoint,
               _rightIkPoint.Get()},
              axes, deltaTime);
    // Cleared after the left foot has read it. AlignFoot writes a claim only when it picks a spot,
    // so an old claim would otherwise stay for good.
    _rightIkPoint = nullptr;
    AlignFoot({solver->rightFoot, _isEnabled && RightGrounded, _rightFootOffset, *_rightFootTarget,
               _rightIkPoint, _leftIkPoint.Get()},
              axes, deltaTime);
    AlignBody(*solver, axes, deltaTime);
    // The right foot's claim is kept for the next frame, while the left foot's has served its
    // purpose once the right foot is placed.
    _leftIkPoint = nullptr;
}

void IkFeetGrounded::RememberPose() {
    for (size_t i = 0; i < _legPoses.size(); ++i) {
        if (_legBones[i] != nullptr) _legPoses[i].Remember();
    }
}

void IkFeetGrounded::PrepareTargets(engine::BipedIK& solver) {
    if (!_leftFootTarget || !_rightFootTarget || !_bodyTarget) {
        // Still false on the first run, so only the loss of targets that were already handed over
        // is reported.
        if (_targetsSet) {
            engine::Log::Warning(
                "IkFeetGrounded on '{0}': a foot or body target was destroyed; making new ones",
                Owner().Name());
        }
        if (!_leftFootTarget) _leftFootTarget = &MakeTarget(LEFT_FOOT_TARGET, solver.leftFoot.bone);
        if (!_rightFootTarget) _rightFootTarget = &MakeTarget(RIGHT_FOOT_TARGET, solver.rightFoot.bone);
        if (!_bodyTarget) _bodyTarget = &MakeTarget(BODY_TARGET, solver.body.bone);
        // Makes the block below hand all the targets to the solver again, since the solver still
        // refers to the lost one.
        _targetsSet = false;
    }
    if (!_targetsSet) {
        solver.leftFoot.target = _leftFootTarget;
        solver.rightFoot.target = _rightFootTarget;
        solver.body.target = _bodyTarget;
        _targetsSet = true;
    }
}

engine::SceneObject& IkFeetGrounded::MakeTarget(const char* name,
                                                const engine::Ref<engine::SceneObject>& at) {
    engine::SceneObject& target = GetWorld().CreateObject(name, Owner().Parent());
    // Starting where the bone is keeps the first easing from sweeping in from afar.
    target.GetTransform().SetPosition(at ? at->GetTransform().Position() : GetTransform().Position());
    return target;
}

void IkFeetGrounded::RestoreAnimatedLegs(const engine::BipedIK& solver) {
    std::array<engine::SceneObject*, 7> bones{};
    bones[HIPS] = solver.body.bone.Get();
    LegAbove(solver.leftFoot.bone.Get(), &bones[LEFT_LEG]);
    LegAbove(solver.rightFoot.bone.Get(), &bones[RIGHT_LEG]);
    for (size_t i = 0; i < bones.size(); ++i) {
        // When the solver points to another bone, its slot starts a new record, so a pose taken
        // from one bone is not put onto another.
        if (bones[i] != _legBones[i]) {
            _legBones[i] = bones[i];
            _legPoses[i] = bones[i] != nullptr ? engine::IkBonePose(*bones[i]) : engine::IkBonePose();
        }
    }
    // Parents first, so each bone's world pose below is the animated one.
    for (size_t i = 0; i < _legPoses.size(); ++i) {
        if (_legBones[i] != nullptr) _legPoses[i].Restore();
    }
}

void IkFeetGrounded::EaseWeight(float& weight, float to, float deltaTime) const {
    // The current weight is fed back as the start, so each change depends on what is left and not
    // on a fixed duration. With _dynamic at 10, a frame of 0.02 s gives a step of 0.2.
    weight = engine::SmoothStep(weight, to, deltaTime * _dynamic);
}

void IkFeetGrounded::AlignFoot(const FootSide& side, const Axes& axes, float deltaTime) {
    engine::SceneObject* foot = side.effector.bone.Get();
    if (!side.grounded || foot == nullptr) {
        // The target stays where it is; only its pull fades, so the foot returns gradually to the
        // animation.
        EaseWeight(side.effector.positionWeight, 0.0f, deltaTime);
        return;
    }
    // Only the sideways and forward parts of the offset move the probe; the height is added to the
    // target at the end. An offset of (0.1, 0.08, 0) searches 0.1 to the right and sets the target
    // 0.08 above the point found.
    const engine::Vector3 shift = axes.right * side.offset.x + axes.forward * side.offset.z;
    const engine::Vector3 probe = foot->GetTransform().Position() + shift;
    // A long frame could give more than 1, say 0.5 s * 10 = 5; limited to 1, the target lands on
    // its goal and does not overshoot.
    const float follow = engine::Clamp01(deltaTime * _dynamic);

    // Triggers are included because the tagged spots are triggers; solid colliders serve as
    // surface.
    engine::Physics::OverlapSphere(GetWorld(), probe, _radius * RadiusFactor, _nearby, _world,
                                   engine::QueryTriggerInteraction::Collide);

    // The nearest tagged spot if there is one, else the nearest surface point.
    engine::Collider* spot = nullptr;
    engine::Vector3 spotPoint{0.0f};
    float spotDistance = 0.0f;
    bool onSurface = false;
    engine::Vector3 surfacePoint{0.0f};
    float surfaceDistance = 0.0f;
    for (engine::Collider* collider : _nearby) {
        // The character's own body (a ragdoll's bodies, say) is never ground under its feet.
        if (&collider->Owner() == &Owner() || collider->Owner().IsChildOf(Owner())) continue;
        if (collider->IsTrigger()) {
            // An empty tag turns spots off altogether. A trigger that fails these tests is dropped
            // and does not count as surface either.
            if (_ikPointTag.empty() || collider == side.otherClaim ||
                !collider->Owner().CompareTag(_ikPointTag)) {
                continue;
            }
            // The shift is in the probe as well and cancels out in the distance, so spots are
            // ranked by how far they lie from the foot bone itself.
            const engine::Vector3 point = collider->GetTransform().Position() + shift;
            const float distance = engine::SqrMagnitude(point - probe);
            if (spot == nullptr || distance < spotDistance) {
                spot = collider;
                spotPoint = point;
                spotDistance = distance;
            }
        } else {
            const engine::Vector3 point = engine::Physics::ClosestPoint(*collider, probe);
            // Squared distances are enough for ranking: 0.3 and 0.4 compare as 0.09 and 0.16.
            const float distance = engine::SqrMagnitude(point - probe);
            if (!onSurface || distance < surfaceDistance) {
                onSurface = true;
                surfacePoint = point;
                surfaceDistance = distance;
            }
        }
    }

    engine::Transform& target = side.target.GetTransform();
    if (spot == nullptr && !onSurface) {
        // With nothing in reach the target keeps following the foot, so the next contact eases in
        // from close by and not from an old place.
        target.SetPosition(engine::Lerp(target.Position(), probe, follow));
        EaseWeight(side.effector.positionWeight, 0.0f, deltaTime);
        return;
    }
    // Written through to the component's own claim field, where the other foot's call finds it.
    if (spot != nullptr) side.claim = spot;
    // A tagged spot wins even when a surface is nearer: a spot at 0.4 is taken over a surface at
    // 0.1.
    const engine::Vector3 chosen = spot != nullptr ? spotPoint : surfacePoint;
    target.SetPosition(engine::Lerp(target.Position(), chosen + axes.up * side.offset.y, follow));
    if (side.effector.positionWeight < 1.0f) EaseWeight(side.effector.positionWeight, 1.0f, deltaTime);
}

void IkFeetGrounded::AlignBody(engine::BipedIK& solver, const Axes& axes, float deltaTime) {
    engine::SceneObject* body = solver.body.bone.Get();
    if (!_isEnabled || !BodyAligned || body == nullptr) {
        EaseWeight(solver.body.positionWeight, 0.0f, deltaTime);
        return;
    }
    // The feet's targets are lifted by the foot offset; the body keeps its animated
    // height above the character over them.
    const float bodyHeight = glm::dot(body->GetTransform().Position() - GetTransform().Position(), axes.up);
    // Both targets have already moved this frame, so the body follows their eased positions and
    // not the final goals.
    const engine::Vector3 middle =
        (_leftFootTarget->GetTransform().Position() + _rightFootTarget->GetTransform().Position()) * 0.5f;
    // With both foot offsets 0.08 high and ground at 0 and 0.2, settled targets stand at 0.08 and
    // 0.28, and their middle at 0.18. A body height of 1.0 and no body offset give 0.18 + 1.0 -
    // 0.08 = 1.1, which is 1.0 above the mean ground.
    const engine::Vector3 goal = middle + axes.right * _bodyOffset.x + axes.up * _bodyOffset.y +
                                 axes.forward * _bodyOffset.z + axes.up * (bodyHeight - _leftFootOffset.y);
    engine::Transform& target = _bodyTarget->GetTransform();
    target.SetPosition(engine::Lerp(target.Position(), goal, engine::Clamp01(deltaTime * _dynamic)));
    EaseWeight(solver.body.positionWeight, _bodyWeight, deltaTime);
}

}  // namespace freefall
