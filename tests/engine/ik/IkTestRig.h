#pragma once
// A standard humanoid standing at the origin facing +z, with helpers to read its pose.
#include <vector>

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/ik/AimIK.h"

namespace iktest {

struct Rig {
    engine::World world;
    engine::SceneObject& character = world.CreateObject("character");
    engine::HumanoidSkeleton skeleton = engine::HumanoidSkeleton::Build(world, character);

    engine::SceneObject& Bone(engine::HumanoidBone bone) const { return *skeleton.Bone(bone); }
    engine::Transform& BoneTransform(engine::HumanoidBone bone) const { return Bone(bone).GetTransform(); }
    engine::SceneObject& Target(const engine::Vector3& position) {
        engine::SceneObject& target = world.CreateObject("target");
        target.GetTransform().SetPosition(position);
        return target;
    }
    // Every bone's local rotation and position, to compare poses exactly.
    std::vector<engine::Matrix4> LocalPose() const {
        std::vector<engine::Matrix4> pose;
        for (const engine::HumanoidBoneInfo& info : engine::HumanoidSkeleton::Bones()) {
            pose.push_back(BoneTransform(info.bone).LocalMatrix());
        }
        return pose;
    }

    // The right arm aiming along the hand's +x (down the arm), so the T-pose points right.
    engine::AimIK& AddArmAim(engine::SceneObject* target) {
        using engine::HumanoidBone;
        auto& aim = character.AddComponent<engine::AimIK>();
        aim.bones = {{&Bone(HumanoidBone::RightUpperArm), 1.0f},
                     {&Bone(HumanoidBone::RightLowerArm), 1.0f},
                     {&Bone(HumanoidBone::RightHand), 1.0f}};
        aim.aimTransform = &Bone(HumanoidBone::RightHand);
        aim.axis = engine::Vec3::Right;
        aim.target = target;
        aim.SetClampWeight(0.0f);
        return aim;
    }
};

}  // namespace iktest
