// Copies of the skydiver template are whole characters of their own.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "content/characters/SkydiverTemplate.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BlendShapes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using namespace engine;
using freefall::SkydiverTemplate;

// Copying has to redirect every reference inside the character to the copy's own objects. A
// renderer or ragdoll still pointing at the original would look right until one of them moved, so
// references are compared by identity first and the two copies are then made to behave
// differently.
TEST(SkydiverTemplateTest, EachCopyCarriesItsOwnBonesSkinAnimatorAndRagdoll) {
    LogCapture log;
    World world;
    PhysicsSystem::Of(world);
    SceneObject& original = SkydiverTemplate::Build(world, "Skydiver");
    SceneObject* a = world.Instantiate(original, Vector3{0, 0, 0}, IDENTITY_ROTATION);
    SceneObject* b = world.Instantiate(original, Vector3{5, 0, 0}, IDENTITY_ROTATION);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    for (SceneObject* copy : {a, b}) {
        const HumanoidSkeleton skeleton = HumanoidSkeleton::Find(*copy);
        // The lookups below follow pointers from this skeleton, so a missing bone has to end the
        // test here.
        ASSERT_TRUE(skeleton.IsComplete());
        auto* renderer = copy->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(renderer->Bones().size(), HUMANOID_BONE_COUNT);
        EXPECT_TRUE(renderer->GetMesh()->IsSkinned());
        for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones())
            EXPECT_EQ(renderer->Bones()[static_cast<size_t>(info.bone)].Get(), skeleton.Bone(info.bone));
        ASSERT_NE(copy->GetComponent<BlendShapes>(), nullptr);
        EXPECT_GE(copy->GetComponent<BlendShapes>()->IndexOf("Dead"), 0);
        ASSERT_NE(copy->GetComponent<Animator>(), nullptr);
        ASSERT_NE(copy->GetComponent<Animator>()->Controller(), nullptr);
        auto* rig = copy->GetComponent<RagdollRig>();
        ASSERT_NE(rig, nullptr);
        ASSERT_FALSE(rig->bodies.empty());
        for (const Ref<Rigidbody>& body : rig->bodies) {
            ASSERT_TRUE(body);
            EXPECT_TRUE(body->Owner().IsChildOf(*copy));
            // Bodies start out kinematic, so they take no part in the fall until the ragdoll is
            // let go.
            EXPECT_TRUE(body->IsKinematic());
        }
    }

    // One goes limp and falls; the other keeps playing its clip where it was.
    b->GetComponent<Animator>()->SetEnabled(false);
    b->GetComponent<RagdollRig>()->SetKinematic(false);
    SceneObject* aHips = HumanoidSkeleton::Find(*a).Bone(HumanoidBone::Hips);
    SceneObject* bHips = HumanoidSkeleton::Find(*b).Bone(HumanoidBone::Hips);
    const float aStart = aHips->GetTransform().Position().y;
    const float bStart = bHips->GetTransform().Position().y;
    // Sixty steps make one second, in which a free fall under normal gravity covers about 4.9 m.
    // The 1 m asked for below is therefore far more than a clip's sway and still leaves room for
    // the limbs to slow things down.
    world.StepFixed(60);
    // The small tolerance is for the hips' movement within the clip, which goes on playing on this
    // copy.
    EXPECT_NEAR(aHips->GetTransform().Position().y, aStart, 0.05f);
    EXPECT_LT(bHips->GetTransform().Position().y, bStart - 1.0f);
    EXPECT_EQ(a->GetComponent<Animator>()->CurrentStateName(), "FreeFall");
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
