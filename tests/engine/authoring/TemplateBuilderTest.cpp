/*
 * Exercises one builder description in both of its outcomes: Build() gives a template that the
 * world copies with Instantiate(), and BuildObject() gives a live tree in the scene. The fixture's
 * Plane() describes a root with a Body child and a Gun below it, with values that differ from
 * Probe's defaults so that lost settings show up. Probe counts its hooks and samples its own
 * fields inside them, which tells the tests whether configuration came before OnEnable. The last
 * test mixes in a free step that edits the tree while it is being made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

// Records what it saw when its hooks ran, and holds a reference into its own tree.
class Probe : public Component {
public:
    int speed = 1;
    Ref<SceneObject> target;

    int creates = 0;
    int enables = 0;
    // Sampled inside OnEnable, so a value of 7 instead of the initial 1 shows that the setter ran
    // before the hook, not merely before the test looked.
    int speedAtEnable = 0;
    bool targetAtEnable = false;

protected:
    void OnCreate() override { ++creates; }
    void OnEnable() override {
        ++enables;
        speedAtEnable = speed;
        targetAtEnable = static_cast<bool>(target);
    }
};

class TemplateBuilderTest : public ::testing::Test {
protected:
    World world;
    std::shared_ptr<Mesh> mesh = Mesh::Box();
    std::shared_ptr<Material> material = std::make_shared<Material>("Lit");

    // The chained calls work on a temporary that dies with the return statement, so the result is
    // moved out into the returned builder.
    TemplateBuilder Plane() {
        return std::move(TemplateBuilder(world, "Plane")
                             .Layer(8)
                             .Tag("Plane")
                             .At({1.0f, 2.0f, 3.0f})
                             .Euler({0.0f, 90.0f, 0.0f})
                             .Add<Probe>([](Probe& p) {
                                 p.speed = 7;
                                 // Setters run once the whole tree exists, so they reach the children below.
                                 p.target = p.Owner().FindChild("Body/Gun");
                             })
                             .Child("Body",
                                    [&](TemplateBuilder& body) {
                                        body.Add<MeshRenderer>(mesh, material,
                                                               [](MeshRenderer& r) { r.SetEnabled(false); })
                                            .Scale(2.0f)
                                            .Child("Gun", [](TemplateBuilder& gun) {
                                                // Gun is switched off by its own flag and moved in
                                                // local space, so Body's scale of 2 does not change
                                                // the 1.5 that the copy is checked for.
                                                gun.At({0.0f, 0.0f, 1.5f}).Tag("Gun").Active(false);
                                            });
                                    })
                             .Add<BoxCollider>([](BoxCollider& c) {
                                 c.SetSize({4.0f, 1.0f, 6.0f});
                             }));
    }
};

TEST_F(TemplateBuilderTest, ANestedTemplateKeepsItsFieldsAndCopiesWithThem) {
    SceneObject& original = Plane().Build();
    ASSERT_TRUE(world.IsTemplate(original));
    SceneObject* gun = original.FindChild("Body/Gun");
    ASSERT_NE(gun, nullptr);
    auto* probe = original.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // The setter is registered before Child("Body") is described, yet it finds the gun, because
    // setters wait for the whole tree.
    EXPECT_EQ(probe->target.Get(), gun);
    EXPECT_EQ(probe->creates, 0);  // a template never runs
    // Stepping gives the world a chance to run OnCreate by mistake; the count has to stay at 0.
    world.StepFixed(2);
    EXPECT_EQ(probe->creates, 0);

    SceneObject* copy = world.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    world.StepFixed();
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copy->Tag(), "Plane");
    EXPECT_NEAR(glm::distance(copy->GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    // The angle is read back from a rotation, hence a looser tolerance than for the position.
    EXPECT_NEAR(copy->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(copy->GetComponent<BoxCollider>()->Size().z, 6.0f);

    SceneObject* body = copy->FindChild("Body");
    ASSERT_NE(body, nullptr);
    // Mesh and material are compared by pointer: a copy shares these assets with its template
    // instead of duplicating them.
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->GetMesh(), mesh);
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->SharedMaterial(), material);
    EXPECT_FALSE(body->GetComponent<MeshRenderer>()->Enabled());
    EXPECT_FLOAT_EQ(body->GetTransform().LocalScale().x, 2.0f);
    SceneObject* copiedGun = copy->FindChild("Body/Gun");
    ASSERT_NE(copiedGun, nullptr);
    EXPECT_EQ(copiedGun->Tag(), "Gun");
    EXPECT_FALSE(copiedGun->ActiveSelf());
    EXPECT_FLOAT_EQ(copiedGun->GetTransform().LocalPosition().z, 1.5f);

    auto* copiedProbe = copy->GetComponent<Probe>();
    EXPECT_EQ(copiedProbe->speed, 7);
    EXPECT_EQ(copiedProbe->target.Get(), copiedGun);  // the copy points into the copy
    // The template's own count was still 0, so the 1 comes from the copy's single OnCreate.
    EXPECT_EQ(copiedProbe->creates, 1);
}

TEST_F(TemplateBuilderTest, ALiveObjectRunsItsHooksOnceItIsWholeAndConfigured) {
    SceneObject& parent = world.CreateObject("Sky");
    // Building from a const builder shows that BuildObject leaves the description unchanged, so it
    // can be built again below.
    const TemplateBuilder plane = Plane();
    SceneObject& live = plane.BuildObject(&parent);
    EXPECT_FALSE(world.IsTemplate(live));
    EXPECT_EQ(live.Parent(), &parent);
    auto* probe = live.GetComponent<Probe>();
    // No step has run yet: the hooks have already fired when BuildObject returns.
    EXPECT_EQ(probe->creates, 1);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_EQ(probe->speedAtEnable, 7);
    EXPECT_TRUE(probe->targetAtEnable);
    EXPECT_TRUE(live.ActiveInHierarchy());
    EXPECT_FALSE(live.FindChild("Body/Gun")->ActiveSelf());

    // Each build is a fresh tree; an inactive description stays quiet until switched on.
    SceneObject& parked = TemplateBuilder(plane).Active(false).BuildObject();
    // Active(false) was applied to a copy of the builder, so the description in plane still yields
    // active objects.
    EXPECT_NE(&parked, &live);
    auto* parkedProbe = parked.GetComponent<Probe>();
    EXPECT_FALSE(parked.ActiveSelf());
    EXPECT_EQ(parkedProbe->enables, 0);
    parked.SetActive(true);
    // SetActive runs the enable hook at once, without waiting for a step.
    EXPECT_EQ(parkedProbe->enables, 1);
    // The reference resolves within the parked tree, not to the gun of the first build.
    EXPECT_EQ(parkedProbe->target.Get(), parked.FindChild("Body/Gun"));
}

TEST_F(TemplateBuilderTest, FreeStepsRunInOrderWhileTheTreeIsMade) {
    // A character: the skeleton is built by a free step, and a setter finds its bones.
    SceneObject& character =
        TemplateBuilder(world, "Character")
            .Do([this](SceneObject& root) { HumanoidSkeleton::Build(world, root, 1.8f); })
            .Child("Prop", [](TemplateBuilder& prop) { prop.Tag("Prop"); })
            .Add<Probe>(
                [](Probe& p) { p.target = p.Owner().FindChild(HumanoidSkeleton::Path(HumanoidBone::Head)); })
            .Build();
    // The free step must have run before Build() returned, and on the root itself, for the
    // skeleton to be found from it.
    EXPECT_TRUE(HumanoidSkeleton::Find(character).IsComplete());
    // The bones came before the described child.
    EXPECT_EQ(character.Child(character.ChildCount() - 1)->Name(), "Prop");
    // The setter looks the head up by path, which works only because the bones already exist when
    // setters run.
    EXPECT_EQ(character.GetComponent<Probe>()->target.Get(),
              HumanoidSkeleton::Find(character).Bone(HumanoidBone::Head));
}

}  // namespace
