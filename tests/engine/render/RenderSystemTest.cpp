/*
 * Places renderers in a world, builds a render queue for one camera and inspects the resulting
 * batches. Visible items go to an opaque list, grouped to keep state changes few, or to a
 * transparent list, kept in depth order. A batch is a run in one shared instance array, given by a
 * first index and a count, and the tests read positions and colours through it. The camera stands
 * at the origin looking along +z, so an object's world z is also its depth.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// The queue is what the GPU pass draws: grouping and ordering are checked without one.
class RenderQueueTest : public ::testing::Test {
protected:
    // Screen is shared state, so it is reset before the camera is made; a size left by another
    // test could change the aspect and with it what gets culled.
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

    // Walks the batches in draw order and takes each instance's z from the fourth column of its
    // matrix, the translation. The result does not depend on how the items were split into
    // batches.
    static std::vector<float> TransparentDepths(const RenderQueue& queue) {
        std::vector<float> z;
        for (const RenderQueue::Batch& batch : queue.transparent) {
            for (uint32_t i = 0; i < batch.count; ++i)
                z.push_back(queue.instances[batch.firstInstance + i].model[3].z);
        }
        return z;
    }

    // Each call builds a new queue from the world as it stands, so a test finishes its changes to
    // objects and camera first.
    RenderQueue Build() {
        RenderQueue queue;
        queue.Build(*camera, Renderer::AllRenderers(world));
        return queue;
    }

    World world;
    // Points at a component held by the world, so it must not be used after the world is gone.
    Camera* camera = nullptr;
};

TEST_F(RenderQueueTest, RepeatedMeshAndMaterialPairsBecomeOneInstancedBatch) {
    auto box = Mesh::Box();
    auto sphere = Mesh::Sphere();
    // Two separate materials with the same settings. Batches go by the material object, not its
    // contents, so these must not merge.
    auto red = std::make_shared<Material>("Lit");
    auto blue = std::make_shared<Material>("Lit");
    for (int i = 0; i < 6; ++i) Add(box, red, {i - 3.0f, 0, 10});
    for (int i = 0; i < 3; ++i) Add(box, blue, {i - 1.0f, 2, 10});
    Add(sphere, red, {0, -2, 10});
    Add(box, red, {0, 0, -10});  // behind the camera: culled

    const RenderQueue queue = Build();
    // Eleven were added and one is culled, leaving 6 + 3 + 1 = 10 in three mesh and material
    // pairs.
    EXPECT_EQ(queue.visibleRenderers, 10);
    ASSERT_EQ(queue.opaque.size(), 3u);
    size_t instances = 0;
    for (const RenderQueue::Batch& batch : queue.opaque) {
        instances += batch.count;
        if (batch.first->mesh == box.get() && batch.first->material == red.get()) {
            EXPECT_EQ(batch.count, 6u);
        }
    }
    EXPECT_EQ(instances, 10u);
    EXPECT_TRUE(queue.transparent.empty());
}

TEST_F(RenderQueueTest, OwnMaterialCopyLeavesTheSharedBatch) {
    auto box = Mesh::Box();
    auto shared = std::make_shared<Material>("Lit");
    Add(box, shared, {-1, 0, 10});
    // GetMaterial gives this renderer a copy of its own, so the colour change leaves the other box
    // alone and costs a second batch.
    Add(box, shared, {1, 0, 10}).GetMaterial().SetColor("_Color", Colors::Red);
    EXPECT_EQ(Build().opaque.size(), 2u);
}

TEST_F(RenderQueueTest, TransparentItemsDrawBackToFrontAfterSortingOrder) {
    auto box = Mesh::Box();
    auto glass = std::make_shared<Material>("Lit");
    // The mode belongs to the material, so it sends all four boxes below to the transparent list.
    glass->SetMode(RenderingMode::Transparent);
    MeshRenderer& near = Add(box, glass, {0, 0, 5});
    MeshRenderer& far = Add(box, glass, {0, 0, 30});
    MeshRenderer& middle = Add(box, glass, {1, 0, 15});
    MeshRenderer& overlay = Add(box, glass, {0, 1, 3});
    overlay.SetSortingOrder(1);

    const RenderQueue queue = Build();
    EXPECT_TRUE(queue.opaque.empty());
    const std::vector<float> z = TransparentDepths(queue);
    // In numbers this is 30, 15, 5 and 3: the farthest first, with the overlay at the end.
    const std::vector<float> expected = {far.GetTransform().Position().z, middle.GetTransform().Position().z,
                                         near.GetTransform().Position().z,
                                         overlay.GetTransform().Position().z};
    EXPECT_EQ(z, expected);
}

TEST_F(RenderQueueTest, SpritesOfOneTextureShareABatchWithoutLosingDepthOrder) {
    auto cloud = std::make_shared<Texture>(4, 4);
    auto bird = std::make_shared<Texture>(4, 4);
    auto addSprite = [&](const std::shared_ptr<Texture>& texture, Color color, float z) -> SpriteRenderer& {
        SceneObject& object = world.CreateObject("Sprite");
        object.GetTransform().SetPosition(Vector3{0, 0, z});
        return object.AddComponent<SpriteRenderer>(texture, color);
    };
    addSprite(cloud, Colors::Red, 40);
    addSprite(cloud, Colors::Green, 30);
    addSprite(bird, Colors::White, 25);  // between the clouds: it splits them
    addSprite(cloud, Colors::Blue, 20);
    addSprite(cloud, Color{1, 1, 1, 0.5f}, 10);

    const RenderQueue queue = Build();
    // By depth the sprites run cloud, cloud, bird, cloud, cloud. Neighbours with the same texture
    // merge, giving 2, 1 and 2; joining all four clouds would draw the bird out of order.
    // Differing colours do not split a batch.
    ASSERT_EQ(queue.transparent.size(), 3u);
    EXPECT_EQ(queue.transparent[0].count, 2u);
    EXPECT_EQ(queue.transparent[1].count, 1u);
    EXPECT_EQ(queue.transparent[2].count, 2u);
    EXPECT_EQ(queue.transparent[1].first->material->MainTexture(), bird.get());
    EXPECT_EQ(TransparentDepths(queue), (std::vector<float>{40, 30, 25, 20, 10}));
    // Each sprite keeps its own colour inside the batch.
    const std::vector<Color> colors = {Colors::Red, Colors::Green, Colors::White, Colors::Blue,
                                       Color{1, 1, 1, 0.5f}};
    // Instances are stored in draw order across batches, so index i is the sprite drawn at place
    // i.
    for (size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(queue.instances[i].color, colors[i]) << i;
}

TEST_F(RenderQueueTest, OpaqueBatchesGoByProgramThenMaterialThenMesh) {
    auto box = Mesh::Box();
    auto sphere = Mesh::Sphere();
    auto lit = std::make_shared<Material>("Lit");
    auto unlit = std::make_shared<Material>("Unlit");
    auto puff = std::make_shared<Material>("Particle");  // drawn by another program
    // Handed over interleaved, as a scene's renderers would be.
    for (int i = 0; i < 3; ++i) {
        Add(box, lit, {i - 1.0f, 0, 10});
        Add(sphere, puff, {i - 1.0f, 1, 10});
        Add(sphere, unlit, {i - 1.0f, 2, 10});
        Add(sphere, lit, {i - 1.0f, 3, 10});
        Add(box, puff, {i - 1.0f, 4, 10});
    }
    const RenderQueue queue = Build();
    // There are five distinct mesh and material pairs, each added three times.
    ASSERT_EQ(queue.opaque.size(), 5u);
    int programSwitches = 0;
    for (size_t i = 0; i < queue.opaque.size(); ++i) {
        const RenderQueue::Batch& batch = queue.opaque[i];
        EXPECT_EQ(batch.count, 3u);
        // The first batch has no predecessor to compare with.
        if (i == 0) continue;
        const Material* before = queue.opaque[i - 1].first->material;
        const Material* now = batch.first->material;
        if ((before->Kind() == ShaderKind::Particle) != (now->Kind() == ShaderKind::Particle))
            ++programSwitches;
    }
    // Both kinds are present, so one switch is the least possible and shows that the Particle
    // batches sit together.
    EXPECT_EQ(programSwitches, 1);
    // One material's batches are neighbours.
    for (size_t i = 2; i < queue.opaque.size(); ++i) {
        // Looking two places back is enough here: lit and unlit make three batches between them,
        // so with the programs kept apart, the two lit batches can be separated only by the single
        // unlit one.
        if (queue.opaque[i].first->material == queue.opaque[i - 2].first->material) {
            EXPECT_EQ(queue.opaque[i - 1].first->material, queue.opaque[i].first->material);
        }
    }
}

TEST_F(RenderQueueTest, CullingMaskSkipsLayers) {
    auto box = Mesh::Box();
    auto material = std::make_shared<Material>("Lit");
    Add(box, material, {0, 0, 10}).Owner().SetLayer(3);
    Add(box, material, {1, 0, 10});
    // Clears bit 3 and keeps the others, which hides the first box but not the second.
    camera->SetCullingMask(~(1u << 3));
    EXPECT_EQ(Build().visibleRenderers, 1);
}

}  // namespace
