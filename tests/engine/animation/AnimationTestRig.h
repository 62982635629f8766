/*
 * Builds the scene the animation tests share, a world holding one humanoid with an animator, along
 * with small clip makers, a yaw reader and an event recorder. Tests set a controller on the
 * animator, step the world, then read bones through BoneTransform.
 */
#pragma once
// A standard humanoid with an animator, for the animation tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidSkeleton.h"

// Members are initialised in the order they are declared, and each one uses those before it, so
// the order must stay: world, root, bones, animator.
struct AnimationTestRig {
    engine::World world;
    engine::SceneObject& root = world.CreateObject("Character");
    engine::HumanoidSkeleton skeleton = engine::HumanoidSkeleton::Build(world, root);
    engine::Animator& animator = root.AddComponent<engine::Animator>();

    engine::Transform& BoneTransform(engine::HumanoidBone bone) const {
        return skeleton.Bone(bone)->GetTransform();
    }
};

// A clip that turns one bone about y from 0° to `degrees` over `length` seconds.
inline std::shared_ptr<engine::AnimationClip> TurnClip(const std::string& bonePath, float degrees,
                                                       float length = 1.0f) {
    // The length comes from the last key. Keep the turn under 180°, because rotation keys blend
    // the short way round and a larger one would turn backwards.
    auto clip = std::make_shared<engine::AnimationClip>("turn");
    clip->AddEulerKey(bonePath, 0.0f, {0.0f, 0.0f, 0.0f})
        .AddEulerKey(bonePath, length, {0.0f, degrees, 0.0f});
    return clip;
}

// A clip holding one bone turned `degrees` about y.
inline std::shared_ptr<engine::AnimationClip> HoldClip(const std::string& bonePath, float degrees) {
    // One key at 0 s leaves the length at zero, so a second is set for the state to play through.
    auto clip = std::make_shared<engine::AnimationClip>("hold");
    clip->AddEulerKey(bonePath, 0.0f, {0.0f, degrees, 0.0f});
    clip->SetLength(1.0f);
    return clip;
}

// Turns the forward axis by the local rotation and measures its angle about y, so a parent's turn
// is not included.
inline float YawOf(const engine::Transform& transform) {
    return engine::SignedAngle(engine::Vec3::Forward, transform.LocalRotation() * engine::Vec3::Forward,
                               engine::Vec3::Up);
}

class EventLog : public engine::AnimationEventReceiver {
public:
    std::vector<std::string> names;
    // Copies the name, since the view may not outlive the call.
    void OnAnimationEvent(std::string_view name) override { names.emplace_back(name); }
};
