/*
 * Holds one table of bones with their rest offsets and derives from it the path strings, the
 * building of a new skeleton and the lookup in an existing one. Build and the path table walk the
 * rows in order and use a parent's result for its children, so parents must stay ahead of
 * children. Info and Name index the table by enum value, so the rows must also keep the order of
 * the enum.
 */
#include "engine/animation/HumanoidSkeleton.h"

#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

namespace {

using B = HumanoidBone;

// Proportions of a 1.8 m adult: hips at 1.0 m, arms out along x.
constexpr std::array<HumanoidBoneInfo, HUMANOID_BONE_COUNT> BONES = {{
    {B::Hips, "Hips", B::Hips, {0.0f, 1.0f, 0.0f}},
    {B::Spine, "Spine", B::Hips, {0.0f, 0.12f, 0.0f}},
    {B::Chest, "Chest", B::Spine, {0.0f, 0.18f, 0.0f}},
    {B::Neck, "Neck", B::Chest, {0.0f, 0.22f, 0.0f}},
    {B::Head, "Head", B::Neck, {0.0f, 0.1f, 0.0f}},
    {B::LeftEye, "LeftEye", B::Head, {-0.035f, 0.08f, 0.09f}},
    {B::RightEye, "RightEye", B::Head, {0.035f, 0.08f, 0.09f}},
    {B::LeftUpperArm, "LeftUpperArm", B::Chest, {-0.19f, 0.17f, 0.0f}},
    {B::LeftLowerArm, "LeftLowerArm", B::LeftUpperArm, {-0.28f, 0.0f, 0.0f}},
    {B::LeftHand, "LeftHand", B::LeftLowerArm, {-0.26f, 0.0f, 0.0f}},
    {B::RightUpperArm, "RightUpperArm", B::Chest, {0.19f, 0.17f, 0.0f}},
    {B::RightLowerArm, "RightLowerArm", B::RightUpperArm, {0.28f, 0.0f, 0.0f}},
    {B::RightHand, "RightHand", B::RightLowerArm, {0.26f, 0.0f, 0.0f}},
    {B::LeftUpperLeg, "LeftUpperLeg", B::Hips, {-0.1f, -0.05f, 0.0f}},
    {B::LeftLowerLeg, "LeftLowerLeg", B::LeftUpperLeg, {0.0f, -0.44f, 0.0f}},
    {B::LeftFoot, "LeftFoot", B::LeftLowerLeg, {0.0f, -0.43f, 0.0f}},
    {B::RightUpperLeg, "RightUpperLeg", B::Hips, {0.1f, -0.05f, 0.0f}},
    {B::RightLowerLeg, "RightLowerLeg", B::RightUpperLeg, {0.0f, -0.44f, 0.0f}},
    {B::RightFoot, "RightFoot", B::RightLowerLeg, {0.0f, -0.43f, 0.0f}},
}};

size_t IndexOf(HumanoidBone bone) {
    return static_cast<size_t>(bone);
}

// Built on the first call and kept for the rest of the program, so references handed out by Path
// stay valid.
const std::array<std::string, HUMANOID_BONE_COUNT>& Paths() {
    static const std::array<std::string, HUMANOID_BONE_COUNT> paths = [] {
        std::array<std::string, HUMANOID_BONE_COUNT> built;
        for (const HumanoidBoneInfo& info : BONES) {
            const size_t index = IndexOf(info.bone);
            // The hips name themselves as parent, so they are the case that ends the chain.
            // LeftFoot, for example, becomes "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot".
            built[index] =
                info.bone == B::Hips ? std::string(info.name) : built[IndexOf(info.parent)] + "/" + info.name;
        }
        return built;
    }();
    return paths;
}

}  // namespace

const std::array<HumanoidBoneInfo, HUMANOID_BONE_COUNT>& HumanoidSkeleton::Bones() {
    return BONES;
}

const HumanoidBoneInfo& HumanoidSkeleton::Info(HumanoidBone bone) {
    return BONES[IndexOf(bone)];
}

std::string_view HumanoidSkeleton::Name(HumanoidBone bone) {
    return BONES[IndexOf(bone)].name;
}

const std::string& HumanoidSkeleton::Path(HumanoidBone bone) {
    return Paths()[IndexOf(bone)];
}

HumanoidSkeleton HumanoidSkeleton::Build(World& world, SceneObject& root, float height) {
    HumanoidSkeleton skeleton;
    skeleton.m_root = &root;
    // A height of 0.9 gives a scale of 0.5, which puts the hips 0.5 m above the root.
    const float scale = height / REFERENCE_HEIGHT;
    for (const HumanoidBoneInfo& info : BONES) {
        // The parent was stored by an earlier pass of this loop; a child listed before its parent
        // would get null here.
        SceneObject* parent = info.bone == B::Hips ? &root : skeleton.Bone(info.parent);
        SceneObject& bone = world.CreateObject(info.name, parent);
        bone.SetLayer(root.Layer());
        bone.GetTransform().SetLocalPosition(info.restOffset * scale);
        skeleton.m_bones[IndexOf(info.bone)] = &bone;
    }
    return skeleton;
}

// Creates nothing. It relies on the names and nesting that Build gives, so a renamed or moved bone
// is not found.
HumanoidSkeleton HumanoidSkeleton::Find(SceneObject& root) {
    HumanoidSkeleton skeleton;
    skeleton.m_root = &root;
    for (const HumanoidBoneInfo& info : BONES)
        skeleton.m_bones[IndexOf(info.bone)] = root.FindChild(Path(info.bone));
    return skeleton;
}

// Also false for a default-constructed skeleton, where the root and the bones are null.
bool HumanoidSkeleton::IsComplete() const {
    for (SceneObject* bone : m_bones) {
        if (bone == nullptr) return false;
    }
    return m_root != nullptr;
}

}  // namespace engine
