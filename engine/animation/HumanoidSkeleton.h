#pragma once
// The engine's standard humanoid: nineteen bone objects under a character root,
// named and nested the same way for every character, so clips (which key bone
// paths), the IK solvers, ragdoll tables and skinned meshes all agree on them.
// The rest pose is a T-pose facing +z with +y up; the left side is -x.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class SceneObject;
class World;

enum class HumanoidBone : uint8_t {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftEye,
    RightEye,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};
inline constexpr size_t HUMANOID_BONE_COUNT = 19;

struct HumanoidBoneInfo {
    HumanoidBone bone;
    const char* name;
    // The bone's parent; the hips' parent is the character root (reported as Hips itself).
    HumanoidBone parent;
    // Rest position in the parent's space for a character 1.8 m tall.
    Vector3 restOffset;
};

class HumanoidSkeleton {
public:
    static constexpr float REFERENCE_HEIGHT = 1.8f;

    // Every bone, parents before children.
    static const std::array<HumanoidBoneInfo, HUMANOID_BONE_COUNT>& Bones();
    static const HumanoidBoneInfo& Info(HumanoidBone bone);
    static std::string_view Name(HumanoidBone bone);
    // Path from the character root, e.g. "Hips/Spine/Chest/Neck/Head".
    static const std::string& Path(HumanoidBone bone);

    // Builds the bones under `root` in the rest pose, scaled to `height` metres
    // (works on templates too: the bones are plain children).
    static HumanoidSkeleton Build(World& world, SceneObject& root, float height = REFERENCE_HEIGHT);
    // Finds the bones of an existing character (a copy of a template) by their paths;
    // a missing bone reads null.
    static HumanoidSkeleton Find(SceneObject& root);

    SceneObject* Root() const { return m_root; }
    SceneObject* Bone(HumanoidBone bone) const { return m_bones[static_cast<size_t>(bone)]; }
    // True when every bone was found.
    bool IsComplete() const;

private:
    SceneObject* m_root = nullptr;
    std::array<SceneObject*, HUMANOID_BONE_COUNT> m_bones{};
};

}  // namespace engine
