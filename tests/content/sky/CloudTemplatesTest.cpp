// Every cloud template goes out of the pool, lives its life, comes back and goes out
// again as a clean cloud; the templates are built once per world.
#include <gtest/gtest.h>

#include "SkyFixture.h"
#include "content/sky/CloudTemplates.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "world/Cloud.h"

using namespace engine;
using namespace freefall;

namespace {

// Holds the shipped cloud tuning, used both to build the templates and as the source of the
// expected ranges.
class CloudTemplatesTest : public SkyFixture {
protected:
    CloudsTuning tuning = CloudsTuning::Load(CloudsTuning::ShippedPath());
};

TEST_F(CloudTemplatesTest, EveryTemplateGoesThroughThePoolTwiceAndComesBackClean) {
    const std::vector<Ref<SceneObject>>& templates = CloudTemplates::For(world, tuning);
    // One template per shape in the tuning.
    ASSERT_EQ(templates.size(), tuning.shapes.size());
    ASSERT_GE(templates.size(), 3u);
    for (const Ref<SceneObject>& original : templates) {
        SCOPED_TRACE(original->Name());
        SceneObject* first = pool.Create(*original, {10.0f, -60.0f, 0.0f}, IDENTITY_ROTATION);
        ASSERT_NE(first, nullptr);
        // Follows the same object while it goes back to the pool and out again.
        const Ref<SceneObject> copy(first);
        Cloud* cloud = copy->GetComponent<Cloud>();
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(copy->Layer(), GameLayers::CLOUD);
        Collider* trigger = copy->GetComponent<Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        const MeshRenderer* renderer = copy->GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_GT(renderer->GetMesh()->TriangleCount(), 100u) << "a cluster of puffs";
        // The random size sits on a child, apart from the root's scale, which is checked further
        // down as the cloud grows.
        const float randomSize = copy->FindChild(CloudTemplates::SCALE_CHILD)->GetTransform().LocalScale().x;
        EXPECT_GE(randomSize, tuning.scale[0]);
        EXPECT_LE(randomSize, tuning.scale[1]);

        // A fog cloud's leftovers: it stopped rising and lost its trigger.
        cloud->isCloudFog = true;
        cloud->canMove = false;
        trigger->SetEnabled(false);
        // Adds the upper limits of the three random times, so the longest-lived cloud is covered
        // too: limits of 2, 5 and 2 s would give 9 s, and 9.5 s are stepped.
        const float maxLife = tuning.apparitionTime[1] + tuning.duration[1] + tuning.disapparitionTime[1];
        StepSeconds(maxLife + 0.5);
        ASSERT_FALSE(copy->ActiveSelf()) << "the cloud gave itself back";
        EXPECT_FALSE(cloud->isCloudFog);

        SceneObject* second = pool.Create(*original, {-10.0f, -60.0f, 0.0f}, IDENTITY_ROTATION);
        // Getting the same object back is also what keeps the cloud and trigger pointers taken
        // above usable below.
        EXPECT_EQ(second, copy.Get()) << "the pool hands the same copy out again";
        ASSERT_NE(second, nullptr);
        // Checked before any further step, so handing the copy out must itself undo the leftovers.
        EXPECT_TRUE(trigger->Enabled());
        EXPECT_TRUE(cloud->canMove);
        EXPECT_TRUE(copy->FindChild(CloudTemplates::VISUAL_CHILD)->ActiveSelf());
        const float startY = copy->GetTransform().Position().y;
        // The cloud must climb more than 5 units in this second, which a cloud still barred from
        // moving could not do.
        StepSeconds(1.0);
        EXPECT_GT(copy->GetTransform().Position().y, startY + 5.0f) << "rising again";
        EXPECT_GT(copy->GetTransform().LocalScale().x, 0.0f) << "growing again";
        // Returns the copy, so it is not left out while the next template is tested.
        pool.Remove(*copy);
    }
}

TEST_F(CloudTemplatesTest, TemplatesAreBuiltOncePerWorld) {
    // Taken by value, so the second call is compared with a snapshot and not with the same vector.
    const std::vector<Ref<SceneObject>> first = CloudTemplates::For(world, tuning);
    const std::vector<Ref<SceneObject>>& again = CloudTemplates::For(world, tuning);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].Get(), again[i].Get());

    // A second world must get templates of its own, since objects belong to the world that made
    // them.
    World other{WorldOptions{.seed = 1, .headless = true}};
    const std::vector<Ref<SceneObject>>& theirs = CloudTemplates::For(other, tuning);
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(&theirs.front()->GetWorld(), &other);
}

}  // namespace
