#pragma once
// A standard humanoid standing at the origin facing +z under a "Stage" object, in a
// headless world stepped in frames of 1/60 s, with helpers for targets and ground. The
// rig alone serves tables of cases, one fresh world each.
#include <gtest/gtest.h>

#include <string>

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace player_test {

struct IkHelperRig {
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr int WALKABLE = 8;

    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
    engine::SceneObject& stage = world.CreateObject("Stage");
    engine::SceneObject& character = world.CreateObject("Diver", &stage);
    engine::HumanoidSkeleton skeleton = engine::HumanoidSkeleton::Build(world, character);

    engine::SceneObject& Bone(engine::HumanoidBone bone) const { return *skeleton.Bone(bone); }
    engine::Vector3 BonePosition(engine::HumanoidBone bone) const {
        return Bone(bone).GetTransform().Position();
    }

    engine::SceneObject& Target(const std::string& name, const engine::Vector3& position) {
        engine::SceneObject& target = world.CreateObject(name);
        target.GetTransform().SetPosition(position);
        return target;
    }

    // A solid box whose top face is at `top`, centred under (x, z).
    engine::BoxCollider& Ground(const std::string& name, float x, float z, float top,
                                const engine::Vector3& size = {4.0f, 1.0f, 4.0f}, int layer = WALKABLE) {
        engine::SceneObject& ground = world.CreateObject(name);
        ground.SetLayer(layer);
        ground.GetTransform().SetPosition({x, top - size.y * 0.5f, z});
        return ground.AddComponent<engine::BoxCollider>(size);
    }

    // A trigger sphere marking a preferred foot spot.
    engine::SphereCollider& Spot(const std::string& name, const engine::Vector3& position,
                                 const std::string& tag, int layer = WALKABLE) {
        engine::SceneObject& spot = world.CreateObject(name);
        spot.SetLayer(layer);
        spot.SetTag(tag);
        spot.GetTransform().SetPosition(position);
        auto& sphere = spot.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.05f);
        sphere.SetTrigger(true);
        return sphere;
    }

    void StepFrames(int frames) { world.StepFixed(frames); }
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
    // Steps whole frames until `steps` more physics steps have run.
    void StepPhysics(int steps) {
        const engine::Time& time = world.GetTime();
        const double until = time.PhysicsTime() + (steps - 0.5) * engine::Time::PHYSICS_STEP;
        while (time.PhysicsTime() < until) world.StepFixed();
    }
};

class IkHelperFixture : public ::testing::Test, public IkHelperRig {};

}  // namespace player_test
