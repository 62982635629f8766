/*
 * Builds skinned meshes by placing a box between two world points, carrying its vertices into the
 * renderer's space and binding them wholly to one bone. Humanoid turns joint positions into a list
 * of boxes and leaves the vertex work to Build. Both read the bones where they stand at the call,
 * so the skeleton must already be in its bind pose. A missing bone that a box needs is logged and
 * gives null, not a partial mesh.
 */
#include "engine/render/BoneBoxMesh.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/animation/HumanoidSkeleton.h"

namespace engine {

std::shared_ptr<Mesh> BoneBoxMesh::Build(std::span<const BoneBox> boxes, std::span<SceneObject* const> bones,
                                         const Matrix4& rendererLocalToWorld) {
    if (bones.empty() || bones.size() > Mesh::MAX_BONES) {
        Log::Error("Bone box mesh: {0} bones (1 to {1} allowed)", bones.size(), Mesh::MAX_BONES);
        return nullptr;
    }
    const Matrix4 worldToMesh = glm::inverse(rendererLocalToWorld);
    // Normals move by the inverse transpose of the matrix that moves points. Points move by the
    // inverse of the renderer's matrix, so the two inverses cancel and its plain transpose is
    // left. This keeps normals square to their faces under uneven scale; their length is mended
    // below.
    const glm::mat3 normalToMesh = glm::transpose(glm::mat3(rendererLocalToWorld));
    std::vector<Vector3> positions, normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    std::vector<BoneWeights> weights;
    for (const BoneBox& box : boxes) {
        // A null bone may stand in the list as long as no box uses it.
        if (box.bone >= bones.size() || bones[box.bone] == nullptr) {
            Log::Error("Bone box mesh: box on bone {0}, which is missing", box.bone);
            return nullptr;
        }
        const Vector3 axis = box.to - box.from;
        const float length = glm::length(axis);
        // Vertical boxes need another up to aim by.
        const Vector3 up = std::abs(glm::dot(Normalized(axis), Vec3::Up)) > 0.99f ? Vec3::Forward : Vec3::Up;
        // A box whose ends meet has no direction to aim by, so it keeps the world axes.
        const Quaternion rotation = length > EPSILON ? LookRotation(axis, up) : IDENTITY_ROTATION;
        const Matrix4 place = TRS((box.from + box.to) * 0.5f, rotation, Vec3::One);
        // The long side is z, the axis LookRotation aims. It is never shorter than the thickness:
        // a 0.02 long box 0.035 thick becomes a 0.035 cube centred between its ends.
        const auto unit = Mesh::Box({box.thickness, box.thickness, std::max(length, box.thickness)});
        const uint32_t first = static_cast<uint32_t>(positions.size());
        for (size_t v = 0; v < unit->VertexCount(); ++v) {
            positions.push_back(Vector3(worldToMesh * place * Vector4(unit->Positions()[v], 1.0f)));
            normals.push_back(Normalized(normalToMesh * (rotation * unit->Normals()[v])));
            colors.push_back(box.color);
            // The cast to a byte keeps the index intact only while Mesh::MAX_BONES is at most 256.
            weights.push_back(BoneWeights::Single(static_cast<uint8_t>(box.bone)));
        }
        // Each box counts its vertices from 0, so its indices shift by those already added: after
        // 48 vertices, index 2 becomes 50.
        for (uint32_t index : unit->Indices()) indices.push_back(first + index);
    }
    std::vector<Matrix4> boneMatrices;
    for (SceneObject* bone : bones) {
        // A null bone still gets a matrix, so that later bones keep their index in the bind poses.
        boneMatrices.push_back(bone ? bone->GetTransform().LocalToWorldMatrix() : rendererLocalToWorld);
    }
    auto mesh = Mesh::FromVertexLists(std::move(positions), std::move(indices), std::move(normals), {},
                                      std::move(colors));
    if (!mesh->SetSkin(std::move(weights), Mesh::BindPosesFrom(boneMatrices, rendererLocalToWorld)))
        return nullptr;
    return mesh;
}

std::shared_ptr<Mesh> BoneBoxMesh::Humanoid(const HumanoidSkeleton& skeleton,
                                            const Matrix4& rendererLocalToWorld, const Color& cloth,
                                            const Color& skin) {
    using B = HumanoidBone;
    std::vector<SceneObject*> bones;
    // The boxes below index this list by enum value, so Bones() has to list the bones in
    // HumanoidBone order.
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones()) bones.push_back(skeleton.Bone(info.bone));
    // Checked before any position is read, since the lambdas below use the bones without a null
    // test.
    for (SceneObject* bone : bones) {
        if (bone == nullptr) {
            Log::Error("Bone box mesh: the skeleton is missing bones");
            return nullptr;
        }
    }
    const auto at = [&](B bone) { return skeleton.Bone(bone)->GetTransform().Position(); };
    // Sizes are for the reference height; the neck-to-hips distance says how tall this one is.
    const float scale = glm::length(at(B::Neck) - at(B::Hips)) / 0.52f;
    // These directions already carry the scale, so stub offsets must not be scaled again;
    // thickness is scaled in the lambdas. With neck and hips 0.26 apart the scale is 0.5, and the
    // head box is 0.12 long and 0.1 thick.
    const Vector3 up = skeleton.Bone(B::Hips)->GetTransform().Up() * scale;
    const Vector3 forward = skeleton.Bone(B::Hips)->GetTransform().Forward() * scale;
    const Color dark{0.1f, 0.1f, 0.12f, 1.0f};
    const auto segment = [&](B bone, B to, float thickness, const Color& color) {
        return BoneBox{static_cast<size_t>(bone), at(bone), at(to), thickness * scale, color};
    };
    const auto stub = [&](B bone, const Vector3& offset, float thickness, const Color& color) {
        return BoneBox{static_cast<size_t>(bone), at(bone), at(bone) + offset, thickness * scale, color};
    };
    // The forearm's direction, so the hand box carries straight on from the arm in whatever pose
    // it is bound.
    const Vector3 leftward = Normalized(at(B::LeftHand) - at(B::LeftLowerArm)) * scale;
    const Vector3 rightward = Normalized(at(B::RightHand) - at(B::RightLowerArm)) * scale;
    // A segment follows the bone it starts at: the box from upper to lower arm turns with the
    // upper arm, so the figure bends at its joints.
    const BoneBox boxes[] = {
        segment(B::Hips, B::Spine, 0.3f, cloth),
        segment(B::Spine, B::Chest, 0.28f, cloth),
        segment(B::Chest, B::Neck, 0.34f, cloth),
        segment(B::Neck, B::Head, 0.09f, skin),
        stub(B::Head, up * 0.24f, 0.2f, skin),
        stub(B::LeftEye, forward * 0.02f, 0.035f, dark),
        stub(B::RightEye, forward * 0.02f, 0.035f, dark),
        segment(B::LeftUpperArm, B::LeftLowerArm, 0.1f, cloth),
        segment(B::LeftLowerArm, B::LeftHand, 0.08f, cloth),
        stub(B::LeftHand, leftward * 0.14f, 0.07f, skin),
        segment(B::RightUpperArm, B::RightLowerArm, 0.1f, cloth),
        segment(B::RightLowerArm, B::RightHand, 0.08f, cloth),
        stub(B::RightHand, rightward * 0.14f, 0.07f, skin),
        segment(B::LeftUpperLeg, B::LeftLowerLeg, 0.14f, cloth),
        segment(B::LeftLowerLeg, B::LeftFoot, 0.11f, cloth),
        stub(B::LeftFoot, forward * 0.2f, 0.09f, dark),
        segment(B::RightUpperLeg, B::RightLowerLeg, 0.14f, cloth),
        segment(B::RightLowerLeg, B::RightFoot, 0.11f, cloth),
        stub(B::RightFoot, forward * 0.2f, 0.09f, dark),
    };
    return Build(boxes, bones, rendererLocalToWorld);
}

}  // namespace engine
