// The skydiver mesh: skinned to the standard humanoid, bending where joints are.
#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "content/characters/HumanoidMeshBuilder.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/Mesh.h"

namespace {

using namespace engine;
using freefall::HumanoidMeshBuilder;

// The skinning palette of the skeleton's current pose, bones in HumanoidBone order.
std::vector<Matrix4> Palette(const Mesh& mesh, const HumanoidSkeleton& skeleton) {
    std::vector<Matrix4> palette;
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones()) {
        const size_t index = static_cast<size_t>(info.bone);
        // The bind pose is picked by the bone's value while the product is simply appended, so the
        // palette matches the vertices' bone indices only as long as Bones() lists the bones in
        // that same order.
        palette.push_back(skeleton.Bone(info.bone)->GetTransform().LocalToWorldMatrix() *
                          mesh.BindPoses()[index]);
    }
    return palette;
}

// Adds up all four slots, so a bone that appears in more than one is counted in full, and a bone
// that appears in none gives 0.
float WeightOf(const BoneWeights& weights, HumanoidBone bone) {
    float total = 0.0f;
    for (size_t k = 0; k < 4; ++k) {
        if (weights.boneIndices[k] == static_cast<uint8_t>(bone)) total += weights.weights[k];
    }
    return total;
}

// With the skeleton in its rest pose, each bone's matrix times its bind pose should come down to
// the root's own matrix. Whatever the weights are, a skinned vertex must then land where the root
// alone would carry it. The root is moved and tilted so that a bind pose which only works at the
// origin shows up, and the second height does the same for scaling.
TEST(HumanoidMeshBuilderTest, AtRestTheSkinnedMeshSitsOnTheCharacterWhereverItStands) {
    for (const float height : {1.8f, 1.5f}) {
        SCOPED_TRACE(height);
        World world;
        SceneObject& root = world.CreateObject("diver");
        root.GetTransform().SetPosition(Vector3{3.0f, -20.0f, 5.0f});
        root.GetTransform().SetRotation(Euler(80.0f, 30.0f, 0.0f));
        const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root, height);
        const auto mesh = HumanoidMeshBuilder::Build({}, height);
        ASSERT_TRUE(mesh->IsSkinned());
        ASSERT_EQ(mesh->BoneCount(), HUMANOID_BONE_COUNT);
        const std::vector<Matrix4> palette = Palette(*mesh, skeleton);
        const Matrix4& rootMatrix = root.GetTransform().LocalToWorldMatrix();
        float worst = 0.0f;
        for (size_t i = 0; i < mesh->VertexCount(); ++i) {
            const Vector3 expected = Vector3(rootMatrix * Vector4(mesh->Positions()[i], 1.0f));
            worst = std::max(worst, Distance(mesh->SkinnedPosition(i, palette), expected));
        }
        EXPECT_LT(worst, 1e-4f);

        // The body spans the skeleton: boots on the floor, helmet above the head, hands at the fingertips.
        Vector3 low{1e9f}, high{-1e9f};
        // The bounds start inside out, so the first vertex sets both of them.
        for (const Vector3& p : mesh->Positions()) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        EXPECT_NEAR(low.y, 0.0f, 0.01f * height);
        // The helmet's top scales with the body: 1.875 at a height of 1.8, and 1.5625 at 1.5.
        EXPECT_NEAR(high.y, height * 1.875f / 1.8f, 0.01f);
        EXPECT_NEAR(high.x, -low.x, 1e-4f);
        EXPECT_GT(high.x,
                  HumanoidMeshBuilder::RestPosition(HumanoidBone::RightHand, height).x + 0.08f * height);
    }
}

TEST(HumanoidMeshBuilderTest, AHeightThatIsNoSizeIsReportedAndTheReferenceUsed) {
    const auto reference = HumanoidMeshBuilder::Build();
    // NaN needs its own case because every ordered comparison with it is false, so a plain "height
    // <= 0" test would let it through.
    for (const float height : {0.0f, -1.0f, std::nanf("")}) {
        // A fresh capture for each height, so that one error means one per call and not a running
        // total.
        LogCapture log;
        const auto mesh = HumanoidMeshBuilder::Build({}, height);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors().front().find("HumanoidMeshBuilder: height"), std::string::npos);
        ASSERT_TRUE(mesh->IsSkinned());
        EXPECT_EQ(mesh->Positions(), reference->Positions());
    }
}

TEST(HumanoidMeshBuilderTest, WeightsAreNormalisedAndShareTheJointsSmoothly) {
    const auto mesh = HumanoidMeshBuilder::Build();
    const std::vector<Vector3>& positions = mesh->Positions();
    const std::vector<BoneWeights>& weightsList = mesh->BoneWeightsList();
    for (const BoneWeights& weights : weightsList) {
        float sum = 0.0f;
        for (size_t k = 0; k < 4; ++k) {
            // Slots without weight are checked as well, since skinning may use any of the four
            // indices to look into the palette.
            EXPECT_LT(weights.boneIndices[k], HUMANOID_BONE_COUNT);
            EXPECT_GE(weights.weights[k], 0.0f);
            sum += weights.weights[k];
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }

    // Each side's limbs ride that side's bones only, and joints are half and half.
    struct Probe {
        const char* where;
        Vector3 point;
        HumanoidBone bone;
        float weight;
        float slab;  // how far along the limb a vertex may lie from the probe
    };
    const auto rest = [](HumanoidBone bone) { return HumanoidMeshBuilder::RestPosition(bone, 1.8f); };
    // The two elbows are probed from opposite sides of the joint, the left through the lower arm
    // and the right through the upper, so both halves of the share are covered. The joint slabs
    // are 1 mm thick and catch only vertices lying right at the joint. The others reach along the
    // limb: the thigh probe sits 0.19 above the knee with a slab of 0.13, so everything from 0.06
    // to 0.32 above it must belong fully to the upper leg.
    const std::vector<Probe> probes = {
        {"left elbow", rest(HumanoidBone::LeftLowerArm), HumanoidBone::LeftLowerArm, 0.5f, 1e-3f},
        {"right elbow", rest(HumanoidBone::RightLowerArm), HumanoidBone::RightUpperArm, 0.5f, 1e-3f},
        {"mid left forearm", (rest(HumanoidBone::LeftLowerArm) + rest(HumanoidBone::LeftHand)) * 0.5f,
         HumanoidBone::LeftLowerArm, 1.0f, 0.08f},
        {"right knee", rest(HumanoidBone::RightLowerLeg), HumanoidBone::RightLowerLeg, 0.5f, 1e-3f},
        {"low left thigh", rest(HumanoidBone::LeftLowerLeg) + Vector3{0.0f, 0.19f, 0.0f},
         HumanoidBone::LeftUpperLeg, 1.0f, 0.13f},
        {"low chest", rest(HumanoidBone::Chest) + Vector3{0.0f, 0.06f, 0.0f}, HumanoidBone::Chest, 1.0f,
         0.02f},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.where);
        // The vertices of the body (not the pack or the stripes' insides) around the probe.
        int found = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            const Vector3& p = positions[i];
            // The mesh rests with its arms stretched out along x, so a probe far from the middle
            // lies on an arm and its limb runs along x. For the legs and the trunk the limb runs
            // along y.
            const bool alongArm = std::abs(probe.point.x) > 0.3f;
            const float offAxis = alongArm ? std::abs(p.x - probe.point.x) : std::abs(p.y - probe.point.y);
            // Across the limb, but not over to the other leg.
            const float sideways =
                alongArm ? std::abs(p.y - probe.point.y)
                         : std::abs(p.x - probe.point.x) * (p.x * probe.point.x < 0.0f ? 4.0f : 1.0f);
            // Distance to a vertex on the opposite side of the body counts four times. For a leg
            // probe at x = 0.1, a vertex at x = -0.05 is 0.15 away but counts as 0.6 and is left
            // out. A probe at x = 0 has no opposite side, so both halves of the chest are taken.
            if (offAxis > probe.slab || sideways > 0.22f || std::abs(p.z) > 0.12f) continue;
            ++found;
            EXPECT_NEAR(WeightOf(weightsList[i], probe.bone), probe.weight, 0.02f) << p.x << "," << p.y;
        }
        // Without this a probe that matches no vertices would pass without having checked
        // anything.
        EXPECT_GT(found, 0);
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        // Negative x is the left side, and this far out only the left arm remains.
        if (positions[i].x < -0.45f) {
            EXPECT_EQ(WeightOf(weightsList[i], HumanoidBone::RightLowerArm) +
                          WeightOf(weightsList[i], HumanoidBone::RightHand),
                      0.0f);
        }
    }
}

TEST(HumanoidMeshBuilderTest, BentElbowKeepsTheForearmOnTheBoneAndTheJointBetween) {
    World world;
    SceneObject& root = world.CreateObject("diver");
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);
    const auto mesh = HumanoidMeshBuilder::Build();
    SceneObject& elbow = *skeleton.Bone(HumanoidBone::RightLowerArm);
    // Turning about the forward axis keeps the arm in the plane of the body and sets the forearm
    // at a right angle to the upper arm.
    elbow.GetTransform().SetLocalRotation(AngleAxis(90.0f, Vec3::Forward));

    // Both positions are read after the bend. The joint stays put, as a bone's own rotation does
    // not move its origin, but the hand has swung round with the forearm.
    const Vector3 joint = elbow.GetTransform().Position();
    const Vector3 hand = skeleton.Bone(HumanoidBone::RightHand)->GetTransform().Position();
    const std::vector<Matrix4> palette = Palette(*mesh, skeleton);
    for (size_t i = 0; i < mesh->VertexCount(); ++i) {
        const Vector3 p = mesh->Positions()[i];
        const Vector3 skinned = mesh->SkinnedPosition(i, palette);
        // The test uses the rest position, so a vertex keeps its group however far it is moved.
        // The root stands at the origin unturned, which is why unmoved vertices can be compared
        // with the mesh directly.
        if (p.x < 0.3f) {  // the rest of the body did not move
            EXPECT_LT(Distance(skinned, p), 1e-4f);
            continue;
        }
        // No vertex flies off: everything of the arm stays within the limb's thickness
        // of the bent upper-arm/forearm line.
        const float toUpper = glm::length(glm::cross(skinned - joint, Vec3::Right));
        const Vector3 forearm = Normalized(hand - joint);
        const float toLower = glm::length(glm::cross(skinned - joint, forearm));
        EXPECT_LT(std::min(toUpper, toLower), 0.12f) << p.x << "," << p.y << "," << p.z;
    }
}

TEST(HumanoidMeshBuilderTest, FacesWindClockwiseAroundOutwardNormals) {
    const auto mesh = HumanoidMeshBuilder::Build();
    const std::vector<uint32_t>& indices = mesh->Indices();
    const std::vector<Vector3>& positions = mesh->Positions();
    const std::vector<Vector3>& normals = mesh->Normals();
    ASSERT_GT(mesh->TriangleCount(), 100u);
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vector3& a = positions[indices[t]];
        const Vector3& b = positions[indices[t + 1]];
        const Vector3& c = positions[indices[t + 2]];
        // With x to the right, y up and z forward the axes are left-handed, so this product points
        // towards the side from which a, b, c run clockwise.
        const Vector3 front = glm::cross(b - a, c - a);
        // Flat shading: the three corners share the face's normal.
        EXPECT_EQ(normals[indices[t]], normals[indices[t + 2]]);
        // Strictly above zero, so a triangle with no area fails as well.
        EXPECT_GT(glm::dot(front, normals[indices[t]]), 0.0f) << "triangle " << t / 3;
    }
}

TEST(HumanoidMeshBuilderTest, BeardAndDeadFaceShapesMoveOnlyTheFace) {
    const auto mesh = HumanoidMeshBuilder::Build();
    const std::vector<Vector3>& positions = mesh->Positions();
    ASSERT_EQ(mesh->BlendShapeCount(), 2u);
    const Vector3 head = HumanoidMeshBuilder::RestPosition(HumanoidBone::Head, 1.8f);
    for (const char* name : {HumanoidMeshBuilder::BEARD_SHAPE, HumanoidMeshBuilder::DEAD_SHAPE}) {
        SCOPED_TRACE(name);
        const int shape = mesh->BlendShapeIndex(name);
        // This has to stop the test before the cast below, which would turn a negative index into
        // a huge one.
        ASSERT_GE(shape, 0);
        const std::span<const Vector3> deltas = mesh->BlendShapePositionDeltas(static_cast<size_t>(shape));
        int moved = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            if (deltas[i] == Vec3::Zero) continue;
            ++moved;
            EXPECT_LT(Distance(positions[i], head), 0.2f);
            // Full weight on the head keeps the shape rigid with it, so a turning neck cannot pull
            // the face apart.
            EXPECT_EQ(WeightOf(mesh->BoneWeightsList()[i], HumanoidBone::Head), 1.0f);
        }
        EXPECT_GT(moved, 0);
    }
    // The beard rests hidden inside the head and comes out in front of the face.
    const std::span<const Vector3> beard = mesh->BlendShapePositionDeltas(
        static_cast<size_t>(mesh->BlendShapeIndex(HumanoidMeshBuilder::BEARD_SHAPE)));
    // All three start well behind the face. If no vertex had a beard delta, grownFront would stay
    // at -1 and the last check would fail.
    float restFront = -1.0f, grownFront = -1.0f, faceFront = -1.0f;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (beard[i] != Vec3::Zero) {
            restFront = std::max(restFront, positions[i].z);
            grownFront = std::max(grownFront, positions[i].z + beard[i].z);
        } else if (std::abs(positions[i].y - 1.62f) < 0.02f) {
            // Only vertices without a beard delta count, within 2 cm of the height 1.62, so this
            // is the front of the bare face at that level.
            faceFront = std::max(faceFront, positions[i].z);
        }
    }
    EXPECT_LT(restFront, faceFront);
    EXPECT_GT(grownFront, faceFront + 0.02f);
}

}  // namespace
