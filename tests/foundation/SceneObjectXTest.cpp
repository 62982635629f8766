// Scene-object helpers: components, copied fields, layers, children and the closest component.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/World.h"
#include "foundation/ComponentX.h"
#include "foundation/SceneObjectX.h"
#include "foundation/TransformX.h"

using namespace engine;
using namespace VelmoraTools;

namespace {

// Checks the scene-object helpers on small object trees built in a fresh World. Beacon names the
// fields that a component copy may carry over, and WideBeacon, which adds nothing, serves as a
// component of another runtime type. The second test builds one tree of root, two children and a
// grandchild, then uses it in turn for layers, child lists, distance searches and destruction, so
// its steps depend on their order.
class Beacon : public Component {
public:
    float range = 1.0f;
    std::string label = "none";
    int notCopied = 0;
    // Pointers to the members that a copy carries over; notCopied is absent, so the copy keeps its
    // default 0.
    static auto CopiedFields() { return std::make_tuple(&Beacon::range, &Beacon::label); }
};

class WideBeacon : public Beacon {};

}  // namespace

TEST(SceneObjectXTest, CopyComponentCopiesTheListedFieldsOfTheSameTypeOnly) {
    World world;
    SceneObject& source = world.CreateObject("Source");
    Beacon& original = source.AddComponent<Beacon>();
    original.range = 7.0f;
    original.label = "north";
    original.notCopied = 5;
    SceneObject& target = world.CreateObject("Target");
    Beacon* copy = SceneObjectX::CopyComponent(target, original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->range, 7.0f);
    EXPECT_EQ(copy->label, "north");
    EXPECT_EQ(copy->notCopied, 0);
    EXPECT_EQ(&SceneObjectX::GetOrAddComponent<Beacon>(target), copy);

    // Held as a Beacon reference although the object is a WideBeacon: the copy goes by the runtime
    // type, so it returns null.
    Beacon& wide = world.CreateObject("Wide").AddComponent<WideBeacon>();
    EXPECT_EQ(ComponentX::CopyFieldsOf<Beacon>(copy, &wide), nullptr);
}

TEST(SceneObjectXTest, LayersChildrenAndTheClosestComponent) {
    World world;
    SceneObject& root = world.CreateObject("Root");
    SceneObject& child = world.CreateObject("Child", &root);
    SceneObject& grandchild = world.CreateObject("Grandchild", &child);
    SceneObject& second = world.CreateObject("Second", &root);
    // Without the third argument the layer is set on the root alone; passing true reaches down to
    // the grandchild.
    SceneObjectX::SetLayer(root, 4);
    EXPECT_EQ(child.Layer(), 0);
    SceneObjectX::SetLayer(root, 5, true);
    EXPECT_EQ(grandchild.Layer(), 5);

    EXPECT_EQ(TransformX::GetOnlyChildren(root.GetTransform()),
              (std::vector<Transform*>{&child.GetTransform(), &second.GetTransform()}));
    Beacon& far = second.AddComponent<Beacon>();
    Beacon& nearBy = grandchild.AddComponent<Beacon>();
    // The grandchild has a Beacon too, yet only the one on a direct child is returned.
    EXPECT_EQ(TransformX::GetOnlyChildrenOfType<Beacon>(root.GetTransform()), std::vector<Beacon*>{&far});

    second.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    grandchild.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    // From the origin the beacons are 2 and 10 away, so nearBy wins; from x = 9 they are 7 and 1
    // away, so far wins.
    EXPECT_EQ(SceneObjectX::FindClosestObjectsOfType<Beacon>(Vector3(0.0f)), &nearBy);
    EXPECT_EQ(SceneObjectX::FindClosestObjectsOfType<Beacon>(Vector3(9.0f, 0.0f, 0.0f)), &far);

    // The children are marked for destruction but can still be queried here; the root itself is
    // not marked.
    TransformX::SafeDestroyChildren(root.GetTransform());
    EXPECT_TRUE(child.IsDestroyRequested());
    EXPECT_TRUE(second.IsDestroyRequested());
    EXPECT_FALSE(root.IsDestroyRequested());
}
