// Draws skinned characters through the real GL backend and checks where the pixels land.
// Skips itself where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "OffscreenGlTest.h"
#include "engine/World.h"
#include "engine/animation/BlendShapes.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/render/BoneBoxMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

// The world is held by pointer because TearDown must end it at a chosen moment. A test calls
// BuildScene first, then AddRenderer, then steps the world so that a frame exists before
// ShowsCharacter reads pixels.
class SkinnedRenderTest : public OffscreenGlTest {
protected:
    SkinnedRenderTest() : OffscreenGlTest(360, 640) {}
    void TearDown() override {
        // Left to the fixture's destructor, the world and the renderer in it would outlive the
        // base class's TearDown, so they go first.
        world.reset();
        OffscreenGlTest::TearDown();
    }

    // A black frame, no fog, and a red figure bound where it stands 3.5 m in front of the camera.
    void BuildScene(const Vector3& at = {0, -0.9f, 3.5f}) {
        world = std::make_unique<World>(WorldOptions{.seed = 1, .headless = false});
        renderer = &AddOffscreenRenderer(*world);
        camera = &AddBlackCamera(world->CreateObject("Camera"));
        RenderSettings::Current().fog = false;
        root = &world->CreateObject("Character");
        root->GetTransform().SetPosition(at);
        skeleton = HumanoidSkeleton::Build(*world, *root);
        // The mesh is bound to the bones where they stand now, so the root must be placed and the
        // skeleton built before this; moving a bone later deforms the figure relative to this
        // pose.
        mesh = BoneBoxMesh::Humanoid(skeleton, root->GetTransform().LocalToWorldMatrix(), Colors::Red,
                                     Colors::Red);
    }

    SkinnedMeshRenderer& AddRenderer() {
        std::vector<Ref<SceneObject>> bones = SkinnedMeshRenderer::BonesOf(skeleton);
        return root->AddComponent<SkinnedMeshRenderer>(mesh, std::make_shared<Material>("Unlit"),
                                                       std::move(bones));
    }

    // Whether the pixel where `point` projects shows the red figure rather than the background.
    bool ShowsCharacter(const Vector3& point) const {
        const std::optional<PixelPosition> at = PositionOf(*camera, point);
        // A point with no pixel position counts as not showing the figure, so a negative check
        // also passes for a point outside the frame.
        if (!at) return false;
        const Pixel pixel = PixelAt(renderer->ReadPixels(), *at);
        // The black background fails on red and a white pixel would fail on green; full red (255,
        // 0, 0) passes both.
        return pixel.r > 100 && pixel.g < 60;
    }

    std::unique_ptr<World> world;
    RenderSystem* renderer = nullptr;
    Camera* camera = nullptr;
    SceneObject* root = nullptr;
    HumanoidSkeleton skeleton;
    std::shared_ptr<Mesh> mesh;
};

TEST_F(SkinnedRenderTest, VerticesFollowTheirBonesOnTheGpu) {
    BuildScene();
    AddRenderer();
    const Vector3 shoulder = skeleton.Bone(HumanoidBone::RightUpperArm)->GetTransform().Position();
    // Both probes are measured from the shoulder, the pivot of the coming turn. The joint stays
    // put while the arm swings from one probe to the other, so the same two points serve before
    // and after.
    const Vector3 outstretched = shoulder + Vector3{0.45f, 0, 0};
    const Vector3 raised = shoulder + Vector3{0, 0.45f, 0};
    world->StepFixed(2);
    ASSERT_TRUE(renderer->IsReady());
    EXPECT_TRUE(ShowsCharacter(outstretched));
    EXPECT_FALSE(ShowsCharacter(raised));

    // Raise the right arm straight up: a quarter turn about +z takes +x to +y.
    skeleton.Bone(HumanoidBone::RightUpperArm)
        ->GetTransform()
        .SetLocalRotation(AngleAxis(90.0f, Vec3::Forward));
    // The pixels show the new pose only once another frame has been drawn.
    world->StepFixed(1);
    if (const char* out = std::getenv("FREEFALL_TEST_PNG")) {
        PngWriter::Write(out, Width(), Height(), renderer->ReadPixels());
    }
    EXPECT_FALSE(ShowsCharacter(outstretched));
    EXPECT_TRUE(ShowsCharacter(raised));
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
}

TEST_F(SkinnedRenderTest, BlendShapeMovesTheDrawnVertices) {
    BuildScene();
    // Every vertex gets the same offset, so full weight moves the whole figure 0.6 along +x
    // without changing its outline.
    ASSERT_EQ(mesh->AddBlendShape("Shift", std::vector<Vector3>(mesh->VertexCount(), Vector3{0.6f, 0, 0})),
              0);
    AddRenderer();
    auto& shapes = root->AddComponent<BlendShapes>();
    shapes.AddShape("Shift");

    const Vector3 belly = skeleton.Bone(HumanoidBone::Spine)->GetTransform().Position();
    world->StepFixed(1);
    ASSERT_TRUE(renderer->IsReady());
    EXPECT_TRUE(ShowsCharacter(belly));
    // Weights run to 100, so this applies the full 0.6 offset: the belly's old pixel turns to
    // background and the one 0.6 to the right turns red.
    shapes.SetWeight("Shift", 100.0f);
    world->StepFixed(1);
    EXPECT_FALSE(ShowsCharacter(belly));
    EXPECT_TRUE(ShowsCharacter(belly + Vector3{0.6f, 0, 0}));
}

TEST_F(SkinnedRenderTest, CharactersSharingADrawKeepTheirOwnPoses) {
    // Fifteen figures of one mesh: their bone matrices run past the first row of the palette.
    BuildScene({-4.0f, -4.3f, 16.0f});
    // The renderer must be on the root before the loop below, since the copies are instantiated
    // from it.
    AddRenderer();
    std::vector<SceneObject*> characters{root};
    for (int i = 1; i < 15; ++i) {
        SceneObject* copy = world->Instantiate(*root);
        // Five columns 2 apart and three rows 3 apart; i = 7 is column 2, row 1, so x = 0 and y =
        // -1.3. Index 0 would give the root's own place.
        copy->GetTransform().SetPosition({-4.0f + 2.0f * (i % 5), -4.3f + 3.0f * (i / 5), 16.0f});
        characters.push_back(copy);
    }
    // Every other figure raises its right arm.
    for (size_t i = 1; i < characters.size(); i += 2) {
        HumanoidSkeleton::Find(*characters[i])
            .Bone(HumanoidBone::RightUpperArm)
            ->GetTransform()
            .SetLocalRotation(AngleAxis(90.0f, Vec3::Forward));
    }
    world->StepFixed(2);
    ASSERT_TRUE(renderer->IsReady());
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    for (size_t i = 0; i < characters.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 shoulder = HumanoidSkeleton::Find(*characters[i])
                                     .Bone(HumanoidBone::RightUpperArm)
                                     ->GetTransform()
                                     .Position();
        // Odd indices were raised above, so exactly one of the two probes should be red for each
        // figure. A figure drawn with a neighbour's bones would fail both.
        const bool raised = i % 2 == 1;
        EXPECT_EQ(ShowsCharacter(shoulder + Vector3{0.0f, 0.2f, 0.0f}), raised);
        EXPECT_EQ(ShowsCharacter(shoulder + Vector3{0.2f, 0.0f, 0.0f}), !raised);
    }
}

}  // namespace
