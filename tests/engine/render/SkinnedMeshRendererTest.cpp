#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/animation/BlendShapes.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/render/BoneBoxMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Characters of box parts on the standard humanoid, in front of a camera at the origin.
class SkinnedMeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        material = std::make_shared<Material>("Lit");
    }

    SkinnedMeshRenderer& Character(const Vector3& position, std::shared_ptr<Mesh> mesh = nullptr) {
        SceneObject& root = world.CreateObject("Character");
        root.GetTransform().SetPosition(position);
        const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);
        if (!mesh)
            mesh = BoneBoxMesh::Humanoid(skeleton, root.GetTransform().LocalToWorldMatrix(), Colors::Blue,
                                         Colors::White);
        std::vector<Ref<SceneObject>> bones = SkinnedMeshRenderer::BonesOf(skeleton);
        return root.AddComponent<SkinnedMeshRenderer>(mesh, material, std::move(bones),
                                                      skeleton.Bone(HumanoidBone::Hips));
    }

    static SceneObject& Bone(SkinnedMeshRenderer& renderer, HumanoidBone bone) {
        return *renderer.Bones()[static_cast<size_t>(bone)];
    }

    // The vertex of `mesh` farthest along `direction` among those bound to `bone`.
    static size_t FarthestVertexOf(const Mesh& mesh, HumanoidBone bone, const Vector3& direction) {
        size_t best = 0;
        float bestDot = -1e30f;
        for (size_t v = 0; v < mesh.VertexCount(); ++v) {
            if (mesh.BoneWeightsList()[v].boneIndices[0] != static_cast<uint8_t>(bone)) continue;
            const float d = glm::dot(mesh.Positions()[v], direction);
            if (d > bestDot) {
                bestDot = d;
                best = v;
            }
        }
        return best;
    }

    World world;
    Camera* camera = nullptr;
    std::shared_ptr<Material> material;
};

TEST_F(SkinnedMeshRendererTest, PaletteIsTheRestPoseUntilABoneTurns) {
    SkinnedMeshRenderer& character = Character({2, 0, 10});
    const Mesh& mesh = *character.GetMesh();
    ASSERT_TRUE(mesh.IsSkinned());
    ASSERT_EQ(mesh.BoneCount(), HUMANOID_BONE_COUNT);

    // Bound where they stand: every palette matrix is the renderer's own placement.
    const Matrix4 rest = character.GetTransform().LocalToWorldMatrix();
    for (const Matrix4& m : character.UpdatePalette()) {
        for (int c = 0; c < 4; ++c) ExpectNear(Vector3(m[c]), Vector3(rest[c]));
    }

    // The left forearm swings 90° about +y at the elbow: the hand that pointed along -x
    // now points forward.
    const size_t fingertip = FarthestVertexOf(mesh, HumanoidBone::LeftHand, Vec3::Left);
    const Vector3 elbow = Bone(character, HumanoidBone::LeftLowerArm).GetTransform().Position();
    const Vector3 before = Vector3(rest * Vector4(mesh.Positions()[fingertip], 1.0f));
    const Quaternion swing = AngleAxis(90.0f, Vec3::Up);
    Bone(character, HumanoidBone::LeftLowerArm).GetTransform().SetLocalRotation(swing);
    const Vector3 after = mesh.SkinnedPosition(fingertip, character.UpdatePalette());
    ExpectNear(after, elbow + swing * (before - elbow), 1e-3f);
    EXPECT_GT(after.z, elbow.z + 0.3f);
    // A vertex of the chest did not move.
    const size_t chest = FarthestVertexOf(mesh, HumanoidBone::Chest, Vec3::Up);
    ExpectNear(mesh.SkinnedPosition(chest, character.UpdatePalette()),
               Vector3(rest * Vector4(mesh.Positions()[chest], 1.0f)));
}

TEST_F(SkinnedMeshRendererTest, BoundsFollowTheBonesAndCullingWithThem) {
    SkinnedMeshRenderer& character = Character({0, -1, 6});
    EXPECT_TRUE(character.IsVisible());
    const Bounds rest = character.WorldBounds();
    // Spheres around the bones: a little larger than the figure, never smaller.
    const Bounds tight =
        character.GetMesh()->LocalBounds().Transformed(character.GetTransform().LocalToWorldMatrix());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(rest.Min()[axis], tight.Min()[axis] + 1e-4f);
        EXPECT_GE(rest.Max()[axis], tight.Max()[axis] - 1e-4f);
        EXPECT_LT(rest.Size()[axis], tight.Size()[axis] * 1.25f + 0.2f);
    }

    // Every skinned vertex lies inside the bounds, arms bent or not.
    Bone(character, HumanoidBone::RightUpperArm)
        .GetTransform()
        .SetLocalRotation(AngleAxis(70.0f, Vec3::Forward));
    std::vector<Vector3> skinned;
    character.GetMesh()->SkinnedPositions(character.UpdatePalette(), skinned);
    const Bounds bent = character.WorldBounds();
    for (const Vector3& p : skinned) {
        ASSERT_TRUE(Bounds(bent.center, bent.Size() + Vector3(1e-4f)).Contains(p));
    }

    // The hips carry the whole figure away while the character's root stays in view.
    Bone(character, HumanoidBone::Hips).GetTransform().SetPosition({0, 0, -20});
    EXPECT_NEAR(character.WorldBounds().center.z, -20.0f, 0.5f);
    EXPECT_FALSE(character.IsVisible());
    Bone(character, HumanoidBone::Hips).GetTransform().SetPosition({0, 0, 8});
    EXPECT_TRUE(character.IsVisible());
}

TEST_F(SkinnedMeshRendererTest, MissingBonesHoldTheirVerticesAtRest) {
    SkinnedMeshRenderer& character = Character({0, 0, 10});
    SceneObject& hand = Bone(character, HumanoidBone::LeftHand);
    world.Destroy(hand);
    world.StepFixed(1);
    ASSERT_FALSE(character.Bones()[static_cast<size_t>(HumanoidBone::LeftHand)]);

    const Matrix4 rest = character.GetTransform().LocalToWorldMatrix();
    const std::span<const Matrix4> palette = character.UpdatePalette();
    ExpectNear(Vector3(palette[static_cast<size_t>(HumanoidBone::LeftHand)][3]), Vector3(rest[3]));
    EXPECT_TRUE(character.IsVisible());

    // Fewer bones than bind poses: one warning, the rest at rest as well.
    LogCapture log;
    std::vector<Ref<SceneObject>> fewer(character.Bones().begin(), character.Bones().begin() + 3);
    character.SetBones(std::move(fewer));
    EXPECT_EQ(character.UpdatePalette().size(), HUMANOID_BONE_COUNT);
    character.UpdatePalette();
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(SkinnedMeshRendererTest, CopiesAreSkinnedByTheirOwnBones) {
    SkinnedMeshRenderer& original = Character({0, 0, 10});
    SceneObject* copy = world.Instantiate(original.Owner());
    auto* renderer = copy->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Find(*copy);
    ASSERT_TRUE(skeleton.IsComplete());
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones()) {
        EXPECT_EQ(renderer->Bones()[static_cast<size_t>(info.bone)].Get(), skeleton.Bone(info.bone));
    }
    EXPECT_EQ(renderer->RootBone().Get(), skeleton.Bone(HumanoidBone::Hips));
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsComeFromTheBlendShapesComponent) {
    auto mesh = BoneBoxMesh::Humanoid(HumanoidSkeleton::Build(world, world.CreateObject("Bind")),
                                      Matrix4(1.0f), Colors::Blue, Colors::White);
    ASSERT_NE(mesh, nullptr);
    const std::vector<Vector3> lift(mesh->VertexCount(), Vector3{0, 1, 0});
    ASSERT_EQ(mesh->AddBlendShape("Lift", lift), 0);
    ASSERT_EQ(mesh->AddBlendShape("Unused", lift), 1);
    SkinnedMeshRenderer& character = Character({0, 0, 10}, mesh);
    // Without weights the shared mesh is drawn, so characters still batch.
    EXPECT_EQ(character.DeformedMesh(), mesh.get());

    auto& shapes = character.Owner().AddComponent<BlendShapes>();
    shapes.AddShape("Other", 100.0f);  // not on the mesh: ignored
    shapes.AddShape("Lift", 50.0f);
    const Mesh* deformed = character.DeformedMesh();
    ASSERT_NE(deformed, mesh.get());
    EXPECT_FLOAT_EQ(character.AppliedBlendShapeWeight(0), 0.5f);
    EXPECT_FLOAT_EQ(character.AppliedBlendShapeWeight(1), 0.0f);
    ExpectNear(deformed->Positions()[7], mesh->Positions()[7] + Vector3{0, 0.5f, 0});
    EXPECT_TRUE(deformed->IsSkinned());
    // The bounds make room for the shapes.
    EXPECT_GT(character.WorldBounds().Max().y, 1.8f + 0.9f);

    // Unchanged weights rebuild nothing; a new weight does.
    const uint64_t version = deformed->Version();
    EXPECT_EQ(character.DeformedMesh(), deformed);
    EXPECT_EQ(deformed->Version(), version);
    shapes.SetWeight("Lift", 100.0f);
    character.DeformedMesh();
    EXPECT_GT(deformed->Version(), version);
    ExpectNear(deformed->Positions()[7], mesh->Positions()[7] + Vector3{0, 1, 0});

    shapes.SetWeight("Lift", 0.0f);
    EXPECT_EQ(character.DeformedMesh(), mesh.get());
}

TEST_F(SkinnedMeshRendererTest, SixtyCharactersSharingAMeshAreOneDraw) {
    auto mesh = BoneBoxMesh::Humanoid(HumanoidSkeleton::Build(world, world.CreateObject("Bind")),
                                      Matrix4(1.0f), Colors::Blue, Colors::White);
    std::vector<SkinnedMeshRenderer*> characters;
    for (int i = 0; i < 60; ++i)
        characters.push_back(&Character({(i % 10) - 4.5f, (i / 10) * 2.0f - 6.0f, 20}, mesh));
    characters[3]->Owner().AddComponent<BlendShapes>();  // no shapes on the mesh: still batched

    RenderQueue queue;
    queue.Build(*camera, Renderer::AllRenderers(world));
    ASSERT_EQ(queue.opaque.size(), 1u);
    EXPECT_TRUE(queue.opaque[0].skinned);
    EXPECT_EQ(queue.opaque[0].count, 60u);
    ASSERT_EQ(queue.palettes.size(), 60u * HUMANOID_BONE_COUNT);
    // Each instance points at its own bones: the hips of the character it draws.
    for (uint32_t i = 0; i < 60; ++i) {
        const InstanceData& instance = queue.instances[i];
        const size_t base = static_cast<size_t>(instance.paletteBase);
        // The mesh was bound at the origin, so a character's hips palette is its placement.
        const Matrix4& hips = queue.palettes[base + static_cast<size_t>(HumanoidBone::Hips)];
        ExpectNear(Vector3(hips[3]), Vector3(instance.model[3]));
    }
    // A plain mesh renderer of the same mesh draws apart, unskinned.
    SceneObject& statue = world.CreateObject("Statue");
    statue.GetTransform().SetPosition({0, 0, 20});
    statue.AddComponent<MeshRenderer>(mesh, material);
    queue.Build(*camera, Renderer::AllRenderers(world));
    ASSERT_EQ(queue.opaque.size(), 2u);
    EXPECT_NE(queue.opaque[0].skinned, queue.opaque[1].skinned);
}

}  // namespace
