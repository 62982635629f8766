// Prototype<T>: the template hides itself, copies are parked and reused last in first out.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/LayoutRect.h"
#include "foundation/Prototype.h"

using namespace engine;
using namespace VelmoraTools::Core::DesignPatterns;

namespace {

// Counts its own hook calls, so a test can tell a reused copy, cloned twice, from a new one.
class Row : public Prototype<Row> {
public:
    int cloned = 0;
    int uncloned = 0;

protected:
    void OnClone() override { ++cloned; }
    void OnUnclone() override { ++uncloned; }
};

// The template sits under a list so that the tests can check that copies become its siblings.
struct PrototypeFixture {
    World world{WorldOptions{.seed = 1}};
    SceneObject& list = world.CreateObject("List");
    SceneObject& pattern = world.CreateObject("Row", &list);
    Row& row = pattern.AddComponent<Row>();
};

TEST(PrototypeTest, TheTemplateHidesOnItsFirstFrameAndCopiesStayVisible) {
    PrototypeFixture f;
    // Cloned before the template's first frame, while it is still visible. The copy carries the
    // same component, so its own first frame must know that it is not the original and must not
    // hide it.
    Row* copy = f.row.Clone();
    f.world.StepFixed(1);
    EXPECT_FALSE(f.pattern.ActiveSelf());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
    EXPECT_FALSE(copy->IsOriginal());
    EXPECT_EQ(copy->Original(), &f.row);
    EXPECT_EQ(copy->Owner().Parent(), &f.list);
}

TEST(PrototypeTest, CopiesTakeTheTemplatesLocalPlacementAndLayout) {
    PrototypeFixture f;
    // Moving the list tells local from world placement: a copy given the template's world position
    // as its local one would read x = 11, not 1.
    f.list.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    f.pattern.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    f.pattern.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    LayoutRect& rect = f.pattern.AddComponent<LayoutRect>();
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetSizeDelta({300.0f, 40.0f});
    Row* copy = f.row.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3(2.0f, 2.0f, 2.0f));
    const LayoutRect* copiedRect = copy->Owner().GetComponent<LayoutRect>();
    ASSERT_NE(copiedRect, nullptr);
    EXPECT_EQ(copiedRect->AnchorMin(), Vector2(0.0f, 1.0f));
    EXPECT_EQ(copiedRect->SizeDelta(), Vector2(300.0f, 40.0f));
}

TEST(PrototypeTest, AnUnclonedCopyIsHandedOutAgainLastInFirstOut) {
    PrototypeFixture f;
    // Hides the template first, so the copies below are made from an inactive object and Clone has
    // to switch them on.
    f.world.StepFixed(1);
    Row* first = f.row.Clone();
    Row* second = f.row.Clone();
    ASSERT_NE(first, second);
    first->Unclone();
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->uncloned, 1);
    Row* third = f.row.Clone();
    EXPECT_EQ(third, first);
    EXPECT_TRUE(third->Owner().ActiveSelf());
    // OnClone runs for a reused copy as well as a new one, so per-use setup belongs there.
    EXPECT_EQ(third->cloned, 2);

    // Parked copies form a stack: third is put on top of second and so comes off first.
    second->Unclone();
    third->Unclone();
    EXPECT_EQ(f.row.Clone(), third) << "the last one parked comes out first";
    EXPECT_EQ(f.row.Clone(), second);
}

TEST(PrototypeTest, UncloningTwiceParksTheCopyOnce) {
    PrototypeFixture f;
    Row* copy = f.row.Clone();
    copy->Unclone();
    // Already parked, so this must change nothing; a second entry would hand one copy to two
    // callers.
    copy->Unclone();
    EXPECT_EQ(f.row.ParkedCount(), 1u);
    EXPECT_EQ(f.row.Clone(), copy);
    EXPECT_NE(f.row.Clone(), copy) << "the same copy is never handed out twice";
}

TEST(PrototypeTest, UncloneOnTheTemplateDoesNothing) {
    PrototypeFixture f;
    // The template is its own original and must not land among its copies, so it stays on and its
    // OnUnclone hook is not called.
    f.row.Unclone();
    EXPECT_TRUE(f.pattern.ActiveSelf());
    EXPECT_EQ(f.row.ParkedCount(), 0u);
    EXPECT_EQ(f.row.uncloned, 0);
}

TEST(PrototypeTest, DestroyingTheTemplateDestroysItsParkedCopies) {
    PrototypeFixture f;
    Row* parked = f.row.Clone();
    Row* handedOut = f.row.Clone();
    parked->Unclone();
    // A Ref turns false once its object is gone, whereas the raw Row pointers must not be followed
    // after the step.
    Ref<SceneObject> parkedObject(parked->Owner()), handedOutObject(handedOut->Owner());
    f.world.Destroy(f.pattern);
    f.world.StepFixed(1);
    EXPECT_FALSE(parkedObject);
    // The template takes down just the copies parked with it; one that is handed out belongs to
    // its user and lives on.
    EXPECT_TRUE(handedOutObject);
}

}  // namespace
