/*
 * Checks the blob shadow from its texture through its geometry to its place in the render queue.
 * The falloff texture supplies only the shape, as alpha. The quad matrix places that shape on a
 * surface, and the queue gathers the visible quads into one batch. The fixture's camera looks down
 * at the origin, so a shadow's position decides whether it is drawn.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/BlobShadowQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

class BlobShadowQuadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen state is static and would otherwise carry over from earlier tests.
        Screen::Reset();
        SceneObject& eye = world.CreateObject("Camera");
        // Ten up and ten back, looking 45 degrees down along +Z, straight at the origin.
        eye.GetTransform().SetPositionAndRotation({0, 10, -10}, LookRotation(Normalized(Vector3{0, -1, 1})));
        camera = &eye.AddComponent<Camera>();
    }

    BlobShadowQuad& Shadow(const Vector3& position) {
        SceneObject& object = world.CreateObject("Shadow");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<BlobShadowQuad>();
    }

    World world;
    Camera* camera = nullptr;
};

TEST_F(BlobShadowQuadTest, FalloffIsDarkestInTheMiddleAndClearAtTheRim) {
    const std::shared_ptr<Texture> texture = BlobShadowQuad::FalloffTexture();
    const int size = texture->Width();
    const int middle = size / 2;
    EXPECT_GT(texture->GetPixel(middle, middle).a, 0.98f);
    // Above any possible alpha, so the first pixel always passes.
    float previous = 2.0f;
    for (int x = middle; x < size; ++x) {
        const float alpha = texture->GetPixel(x, middle).a;
        EXPECT_LE(alpha, previous) << x;
        previous = alpha;
    }
    // The border stays clear, so clamped sampling never smears a square edge.
    for (int i = 0; i < size; ++i) {
        EXPECT_LT(texture->GetPixel(i, 0).a, 0.01f);
        EXPECT_LT(texture->GetPixel(0, i).a, 0.01f);
        EXPECT_LT(texture->GetPixel(size - 1, i).a, 0.01f);
    }
    EXPECT_EQ(texture->GetPixel(middle, middle).r, 1.0f);  // the colour comes from the renderer
}

TEST_F(BlobShadowQuadTest, LiesOnTheSurfaceItFacesRaisedByTheOffset) {
    BlobShadowQuad& shadow = Shadow({3, 1, 4});
    shadow.size = 2.0f;
    shadow.surfaceOffset = 0.05f;
    const Vector3 normal = Normalized(Vector3{0.3f, 1, -0.2f});
    shadow.GetTransform().SetRotation(FromToRotation(Vec3::Up, normal));
    shadow.GetTransform().SetLocalScale({1.5f, 4.0f, 1.5f});  // scale widens it, never lifts it further

    const Matrix4 model = shadow.QuadMatrix();
    const Bounds bounds = shadow.WorldBounds();
    for (const Vector3& corner : BlobShadowQuad::QuadMesh()->Positions()) {
        const Vector3 world = Vector3(model * Vector4(corner, 1.0f));
        // Distance from the surface along its normal. If the Y scale of 4 also applied to the
        // offset, this would be 0.2 and not 0.05.
        EXPECT_NEAR(glm::dot(world - Vector3{3, 1, 4}, normal), 0.05f, 1e-4f);
        // Size 2 times scale 1.5 gives an edge of 3, so half an edge is 1.5 and a corner lies 1.5
        // * sqrt(2), about 2.12, from the centre.
        EXPECT_NEAR(Distance(world, Vector3{3, 1, 4} + normal * 0.05f), 1.5f * std::sqrt(2.0f), 1e-3f);
        EXPECT_TRUE(bounds.Contains(world));
    }
}

TEST_F(BlobShadowQuadTest, ShadowsInViewDrawAsOneTransparentBatchWithTheirOwnColours) {
    BlobShadowQuad& a = Shadow({-1, 0, 0});
    BlobShadowQuad& b = Shadow({1, 0, 0});
    b.color = Color{0.1f, 0.0f, 0.0f, 0.3f};
    Shadow({0, 0, -40});  // behind the camera
    BlobShadowQuad& invisible = Shadow({0, 0, 2});
    invisible.color.a = 0.0f;
    EXPECT_TRUE(a.IsVisible());

    RenderQueue queue;
    queue.Build(*camera, Renderer::AllRenderers(world));
    EXPECT_TRUE(queue.opaque.empty());
    // Of the four shadows, the one behind the camera and the one with zero alpha are left out. The
    // other two share a batch although their colours differ.
    ASSERT_EQ(queue.transparent.size(), 1u);
    EXPECT_EQ(queue.transparent.front().count, 2u);
    EXPECT_TRUE(queue.transparent.front().first->material->IsTransparent());
    bool sawTinted = false;
    // Colour travels with each instance, and searching them all avoids relying on their order in
    // the batch.
    for (const InstanceData& instance : queue.instances) sawTinted |= instance.color == b.color;
    EXPECT_TRUE(sawTinted);
}

}  // namespace
