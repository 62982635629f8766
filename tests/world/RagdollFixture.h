#pragma once
// A headless world stepped in frames of 1/60 s with the scene's pool, and characters
// made of the standard humanoid with its ragdoll table, either in the scene or as a
// template for the pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/Pool.h"
#include "world/RagdollControl.h"

namespace world_test {

class RagdollFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    engine::World world{engine::WorldOptions{.seed = 3, .fixedDeltaTime = FRAME, .headless = true}};
    freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();

    // A humanoid with its ragdoll and a RagdollControl over the rig's bodies, in the
    // scene (inactive until `SetActive(true)`, so tests can author it) or as a template.
    engine::SceneObject& MakeCharacter(const std::string& name, bool asTemplate = false) {
        engine::SceneObject& root = asTemplate ? world.CreateTemplate(name) : world.CreateObject(name);
        if (!asTemplate) root.SetActive(false);
        engine::HumanoidSkeleton::Build(world, root);
        const std::vector<engine::RagdollBoneSpec> table = engine::HumanoidRagdoll::Table();
        engine::RagdollRig* rig = engine::RagdollBuilder::Build(root, table);
        EXPECT_NE(rig, nullptr);
        freefall::RagdollControl& control = root.AddComponent<freefall::RagdollControl>();
        if (rig != nullptr) control._rigidbodies = rig->bodies;
        return root;
    }

    static freefall::RagdollControl& Control(engine::SceneObject& character) {
        return *character.GetComponent<freefall::RagdollControl>();
    }
    static engine::SceneObject& Bone(engine::SceneObject& character, engine::HumanoidBone bone) {
        return *character.FindChild(engine::HumanoidSkeleton::Path(bone));
    }
    static engine::SceneObject& Hips(engine::SceneObject& character) {
        return Bone(character, engine::HumanoidBone::Hips);
    }

    // A small free body with its collider; its Rigidbody comes first, as placeholders need.
    engine::SceneObject& MakeBall(engine::SceneObject& object, bool gravity = true) {
        engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(gravity);
        object.AddComponent<engine::SphereCollider>(0.1f);
        return object;
    }

    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
    double Now() const { return world.GetTime().GameTime(); }
};

}  // namespace world_test
