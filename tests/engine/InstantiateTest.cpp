// Copying hierarchies: references inside move to the copy, references outside stay.
#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"

using namespace engine;

namespace {

class Linker : public Component {
public:
    Ref<SceneObject> target;
    Ref<Linker> peer;
    std::vector<Ref<SceneObject>> list;
    int value = 0;
    int created = 0;
    int enabled = 0;
    bool peerSeenAtEnable = false;

protected:
    void OnCreate() override { ++created; }
    void OnEnable() override {
        ++enabled;
        peerSeenAtEnable = peer && peer->created == 1;
    }
};

class NotCopyable : public Component {
public:
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
};

}  // namespace

TEST(InstantiateTest, RemapsInsideReferencesAndKeepsOutsideOnes) {
    World world;
    SceneObject& outside = world.CreateObject("outside");
    SceneObject& tmpl = world.CreateTemplate("enemy");
    SceneObject& body = world.CreateObject("body", &tmpl);
    auto& rootLinker = tmpl.AddComponent<Linker>();
    auto& bodyLinker = body.AddComponent<Linker>();
    rootLinker.target = body;
    rootLinker.peer = bodyLinker;
    rootLinker.list = {Ref<SceneObject>(body), Ref<SceneObject>(outside)};
    rootLinker.value = 7;
    bodyLinker.target = outside;
    bodyLinker.peer = rootLinker;
    body.GetTransform().SetLocalPosition({0, 2, 0});

    SceneObject* copy = world.Instantiate(tmpl, {5, 0, 0}, IDENTITY_ROTATION);
    ASSERT_NE(copy, nullptr);
    SceneObject* copyBody = copy->FindChild("body");
    ASSERT_NE(copyBody, nullptr);
    auto* copyRoot = copy->GetComponent<Linker>();
    auto* copyBodyLinker = copyBody->GetComponent<Linker>();

    EXPECT_EQ(copyRoot->target.Get(), copyBody);
    EXPECT_EQ(copyRoot->peer.Get(), copyBodyLinker);
    EXPECT_EQ(copyRoot->list[0].Get(), copyBody);
    EXPECT_EQ(copyRoot->list[1].Get(), &outside);
    EXPECT_EQ(copyBodyLinker->target.Get(), &outside);
    EXPECT_EQ(copyBodyLinker->peer.Get(), copyRoot);
    EXPECT_EQ(copyRoot->value, 7);
    // The template itself is untouched and never ran.
    EXPECT_EQ(rootLinker.target.Get(), &body);
    EXPECT_EQ(rootLinker.created, 0);
    // World pose: the root at the given position, children keep their local offsets.
    EXPECT_FLOAT_EQ(copyBody->GetTransform().Position().x, 5.0f);
    EXPECT_FLOAT_EQ(copyBody->GetTransform().Position().y, 2.0f);
    // Hooks run once the whole copy exists.
    EXPECT_EQ(copyRoot->created, 1);
    EXPECT_EQ(copyRoot->enabled, 1);
    EXPECT_TRUE(copyRoot->peerSeenAtEnable);
}

TEST(InstantiateTest, InactiveCopiesWaitAndUncopyableComponentsAreReported) {
    World world;
    SceneObject& tmpl = world.CreateTemplate("t");
    tmpl.AddComponent<Linker>();
    tmpl.AddComponent<NotCopyable>();
    tmpl.SetActive(false);
    SceneObject* copy = world.Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Linker>()->created, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Linker>()->created, 1);
}

TEST(InstantiateTest, CopyUnderAParentAndDestroyTheCopy) {
    World world;
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& tmpl = world.CreateTemplate("t");
    tmpl.AddComponent<Linker>();
    SceneObject* copy = world.Instantiate(tmpl, &parent);
    EXPECT_EQ(copy->Parent(), &parent);
    Ref<SceneObject> copyRef(copy);
    world.Destroy(copy);
    world.StepFixed(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(tmpl.GetComponent<Linker>()->created, 0);
}
