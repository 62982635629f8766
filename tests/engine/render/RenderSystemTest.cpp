#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// The queue is what the GPU pass draws: grouping and ordering are checked without one.
class RenderQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
    }

    MeshRenderer& Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                      const Vector3& position) {
        SceneObject& object = world.CreateObject("Item");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<MeshRenderer>(mesh, material);
    }

    RenderQueue Build() {
        RenderQueue queue;
        queue.Build(*camera, Renderer::AllRenderers(world));
        return queue;
    }

    World world;
    Camera* camera = nullptr;
};

TEST_F(RenderQueueTest, RepeatedMeshAndMaterialPairsBecomeOneInstancedBatch) {
    auto box = Mesh::Box();
    auto sphere = Mesh::Sphere();
    auto red = std::make_shared<Material>("Lit");
    auto blue = std::make_shared<Material>("Lit");
    for (int i = 0; i < 6; ++i) Add(box, red, {i - 3.0f, 0, 10});
    for (int i = 0; i < 3; ++i) Add(box, blue, {i - 1.0f, 2, 10});
    Add(sphere, red, {0, -2, 10});
    Add(box, red, {0, 0, -10});  // behind the camera: culled

    const RenderQueue queue = Build();
    EXPECT_EQ(queue.visibleRenderers, 10);
    ASSERT_EQ(queue.opaque.size(), 3u);
    size_t instances = 0;
    for (const RenderQueue::Batch& batch : queue.opaque) {
        instances += batch.models.size();
        if (batch.first->mesh == box.get() && batch.first->material == red.get()) {
            EXPECT_EQ(batch.models.size(), 6u);
        }
    }
    EXPECT_EQ(instances, 10u);
    EXPECT_TRUE(queue.transparent.empty());
}

TEST_F(RenderQueueTest, OwnMaterialCopyLeavesTheSharedBatch) {
    auto box = Mesh::Box();
    auto shared = std::make_shared<Material>("Lit");
    Add(box, shared, {-1, 0, 10});
    Add(box, shared, {1, 0, 10}).GetMaterial().SetColor("_Color", Colors::Red);
    EXPECT_EQ(Build().opaque.size(), 2u);
}

TEST_F(RenderQueueTest, TransparentItemsDrawBackToFrontAfterSortingOrder) {
    auto box = Mesh::Box();
    auto glass = std::make_shared<Material>("Lit");
    glass->SetMode(RenderingMode::Transparent);
    MeshRenderer& near = Add(box, glass, {0, 0, 5});
    MeshRenderer& far = Add(box, glass, {0, 0, 30});
    MeshRenderer& middle = Add(box, glass, {1, 0, 15});
    MeshRenderer& overlay = Add(box, glass, {0, 1, 3});
    overlay.SetSortingOrder(1);

    const RenderQueue queue = Build();
    ASSERT_EQ(queue.transparent.size(), 4u);
    EXPECT_TRUE(queue.opaque.empty());
    auto z = [](const DrawItem* item) { return item->model[3].z; };
    EXPECT_FLOAT_EQ(z(queue.transparent[0]), far.GetTransform().Position().z);
    EXPECT_FLOAT_EQ(z(queue.transparent[1]), middle.GetTransform().Position().z);
    EXPECT_FLOAT_EQ(z(queue.transparent[2]), near.GetTransform().Position().z);
    EXPECT_FLOAT_EQ(z(queue.transparent[3]), overlay.GetTransform().Position().z);
}

TEST_F(RenderQueueTest, CullingMaskSkipsLayers) {
    auto box = Mesh::Box();
    auto material = std::make_shared<Material>("Lit");
    Add(box, material, {0, 0, 10}).Owner().SetLayer(3);
    Add(box, material, {1, 0, 10});
    camera->SetCullingMask(~(1u << 3));
    EXPECT_EQ(Build().visibleRenderers, 1);
}

}  // namespace
