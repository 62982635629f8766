// Copying hierarchies: references inside move to the copy, references outside stay.
#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"
#include "tests/LogCapture.h"

using namespace engine;

namespace {

// Carries references as single members and in a list, plus counters for its hooks. The counters
// belong to each instance, so a template whose count stays 0 has not had its hooks run.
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
        // True only if the peer is already linked and its OnCreate has run. For a copied root this
        // means the child's OnCreate must come before the root's OnEnable.
        peerSeenAtEnable = peer && peer->created == 1;
    }
};

// With the copy constructor deleted, a copy of the hierarchy has to go on without this component.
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
    // One entry points into the template and one out of it, so each list element has to be decided
    // on its own.
    rootLinker.list = {Ref<SceneObject>(body), Ref<SceneObject>(outside)};
    rootLinker.value = 7;
    bodyLinker.target = outside;
    // The two linkers refer to each other. Whichever is copied first points at one that has no
    // copy yet, so references can be settled only once both copies exist.
    bodyLinker.peer = rootLinker;
    body.GetTransform().SetLocalPosition({0, 2, 0});

    SceneObject* copy = world.Instantiate(tmpl, {5, 0, 0}, IDENTITY_ROTATION);
    // The lines below dereference the result, so a null must end the test here.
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
    // The local offset (0, 2, 0) under an unrotated root at (5, 0, 0) gives (5, 2, 0).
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
    // The copy takes over the inactive state, which holds back OnCreate until SetActive(true)
    // below.
    tmpl.SetActive(false);
    SceneObject* copy = world.Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    // The component that cannot be copied is left out, yet the Linker beside it still arrives.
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
    // Taken before the destruction because the raw pointer must not be used afterwards, whereas
    // the Ref then tests as false.
    Ref<SceneObject> copyRef(copy);
    world.Destroy(copy);
    world.StepFixed(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(tmpl.GetComponent<Linker>()->created, 0);
}

TEST(InstantiateTest, CopyUnderAParentKeepsTheTemplatesLocalPose) {
    World world;
    SceneObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    SceneObject& tmpl = world.CreateTemplate("t");
    tmpl.GetTransform().SetLocalPosition({1, 0, 0});
    tmpl.GetTransform().SetLocalEulerAngles({0, 30, 0});
    // This overload takes a parent instead of a pose. The local pose stays (1, 0, 0) with yaw 30,
    // so in the world the offset turns to (0, 0, -1), giving (10, 0, -1), and the yaw becomes 90 +
    // 30 = 120.
    SceneObject* copy = world.Instantiate(tmpl, &parent);
    ASSERT_NE(copy, nullptr);
    const Transform& t = copy->GetTransform();
    EXPECT_NEAR(glm::distance(t.LocalPosition(), Vector3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(t.Position(), Vector3(10, 0, -1)), 0.0f, 1e-5f);  // +x turned 90 degrees is -z
    EXPECT_NEAR(t.LocalEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_NEAR(t.EulerAngles().y, 120.0f, 1e-3f);
}

namespace {
// One reference is to a component that gets no copy, the other to the object carrying it, which
// does.
class HoldsAnUncopyable : public Component {
public:
    Ref<NotCopyable> uncopyable;
    Ref<SceneObject> itsObject;
};

// The event is a plain member, so its registrations have to be carried over when the component is
// copied.
class Clicker : public Component {
public:
    Event<> clicked;
};

class ClickHandler : public Component {
public:
    int clicks = 0;
    void OnClicked() { ++clicks; }
};
}  // namespace

TEST(InstantiateTest, ReferencesToComponentsThatWereNotCopiedBecomeEmpty) {
    // Must exist before Instantiate runs, so that the error logged while copying is captured.
    LogCapture log;
    World world;
    SceneObject& tmpl = world.CreateTemplate("t");
    SceneObject& part = world.CreateObject("part", &tmpl);
    auto& holder = tmpl.AddComponent<HoldsAnUncopyable>();
    holder.uncopyable = part.AddComponent<NotCopyable>();
    holder.itsObject = part;
    SceneObject* copy = world.Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<HoldsAnUncopyable>();
    EXPECT_FALSE(copied->uncopyable) << "must not point back into the template";
    EXPECT_EQ(copied->itsObject.Get(), copy->FindChild("part"));
    // One error for the component left out; the reference that became empty adds no second one.
    EXPECT_EQ(log.Errors().size(), 1u);
}

// A copied button calls the copy's handler; handlers outside the copied hierarchy stay.
TEST(InstantiateTest, CopiedCallbackListsCallTheCopiesOfTheirTargets) {
    World world;
    SceneObject& outside = world.CreateObject("outside");
    auto& outsideHandler = outside.AddComponent<ClickHandler>();
    SceneObject& tmpl = world.CreateTemplate("button");
    auto& clicker = tmpl.AddComponent<Clicker>();
    auto& handler = world.CreateObject("label", &tmpl).AddComponent<ClickHandler>();
    clicker.clicked.Add(&handler, &ClickHandler::OnClicked);
    // This handler is shared by the template and its copies, so its count adds up the calls from
    // each list that is invoked.
    clicker.clicked.Add(&outsideHandler, &ClickHandler::OnClicked);

    SceneObject* copy = world.Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    auto* copyClicker = copy->GetComponent<Clicker>();
    auto* copyHandler = copy->FindChild("label")->GetComponent<ClickHandler>();
    copyClicker->clicked.Invoke();
    // The copied list reached the copied label and the outside handler once each, and not the
    // template's label.
    EXPECT_EQ(copyHandler->clicks, 1);
    EXPECT_EQ(handler.clicks, 0);
    EXPECT_EQ(outsideHandler.clicks, 1);

    // The copy's registration is the copy's handler's: Remove finds it by that pair.
    copyClicker->clicked.Remove(copyHandler, &ClickHandler::OnClicked);
    // Only the outside registration is left in this list, so that handler goes from 1 to 2 while
    // the copy's stays at 1.
    copyClicker->clicked.Invoke();
    EXPECT_EQ(copyHandler->clicks, 1);
    EXPECT_EQ(outsideHandler.clicks, 2);
    EXPECT_EQ(copyClicker->clicked.Count(), 1);

    // The template's list is untouched, and a copy's dead handler is skipped.
    clicker.clicked.Invoke();
    EXPECT_EQ(handler.clicks, 1);
    SceneObject* second = world.Instantiate(tmpl);
    world.Destroy(second->FindChild("label"));
    world.StepFixed(1);
    second->GetComponent<Clicker>()->clicked.Invoke();
    // Two registrations were copied. With the label destroyed, only the outside one still counts.
    EXPECT_EQ(second->GetComponent<Clicker>()->clicked.Count(), 1);
}
