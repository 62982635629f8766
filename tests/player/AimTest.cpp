// The reticle: its screen-shaped box, the sight that finds and loses a hit zone every
// physics step, what switching it off says, colliders the sight must see through, and
// the colour fade and hit marker.
#include <gtest/gtest.h>

#include <vector>

#include "tests/LogCapture.h"
#include "tests/player/AimShootFixture.h"

using namespace engine;
using freefall::testing::AimFixture;

namespace {

struct Events {
    std::vector<Vector3> started;
    int ended = 0;
    explicit Events(freefall::Aim& aim) {
        aim.OnStartTargeting.Add([this](Vector3 point) { started.push_back(point); });
        aim.OnEndTargeting.Add([this] { ++ended; });
    }
};

TEST(AimTest, TheReticleStaysInsideItsScreenShapedBox) {
    AimFixture f;
    EXPECT_EQ(f.aim->ClampX(), Vector2(-2.0f, 2.0f)) << "the curve read at height / width = 2";
    f.aim->SetIsEnabled(true);
    struct Case {
        Vector3 drag;
        Vector3 local;
    };
    const std::vector<Case> cases = {
        {{0.5f, 0.25f, 0.0f}, {0.5f, 0.25f, 0.0f}},
        {{5.0f, 5.0f, 0.0f}, {2.0f, 1.0f, 0.0f}},
        {{-10.0f, -10.0f, 0.0f}, {-2.0f, -1.0f, 0.0f}},
        {{1.0f, 0.5f, 3.0f}, {-1.0f, -0.5f, 3.0f}},  // depth is not clamped
    };
    for (const Case& c : cases) {
        f.Drag(c.drag);
        EXPECT_NEAR(Distance(f.aim->GetTransform().LocalPosition(), c.local), 0.0f, 1e-5f)
            << c.drag.x << ", " << c.drag.y;
    }

    // Off keeps the place; on again starts from it, and ResetAim goes back to the start.
    f.aim->SetIsEnabled(false);
    f.Drag({1.0f, 0.0f, 0.0f});
    f.aim->SetIsEnabled(true);
    EXPECT_NEAR(Distance(f.aim->GetTransform().LocalPosition(), cases.back().local), 0.0f, 1e-5f);
    f.aim->ResetAim();
    EXPECT_EQ(f.aim->GetTransform().LocalPosition(), Vector3(0.0f));
}

TEST(AimTest, TheSightAcquiresAndLosesAZoneOnceEachWithTheColourFade) {
    AimFixture f;
    Events events(*f.aim);
    f.world->StepFixed(3);
    EXPECT_TRUE(events.started.empty()) << "nothing is looked for while off";

    f.aim->SetIsEnabled(true);
    EXPECT_TRUE(f.aimSprite->Enabled());
    EXPECT_FALSE(f.hitSprite->Enabled());
    f.world->StepFixed(2);
    ASSERT_EQ(events.started.size(), 1u);
    EXPECT_TRUE(f.aim->HasTarget());
    EXPECT_NEAR(Distance(events.started[0], Vector3(0.0f, 0.0f, 19.0f)), 0.0f, 1e-3f) << "the zone's surface";
    EXPECT_EQ(f.aim->TargetPoint(), events.started[0]);
    f.Steps(0.25);
    EXPECT_EQ(f.aimSprite->GetColor(), f.aim->_targetColor);
    EXPECT_EQ(f.hitSprite->GetColor(), f.aim->_targetColor);
    EXPECT_EQ(events.started.size(), 1u) << "a held target is announced once";

    f.Drag({1.8f, 0.0f, 0.0f});  // the sight passes beside the zone
    f.world->StepFixed(2);
    EXPECT_EQ(events.ended, 1);
    EXPECT_FALSE(f.aim->HasTarget());
    f.world->StepFixed(3);  // half-way through the fade back
    const Color halfway = f.aimSprite->GetColor();
    EXPECT_GT(halfway.r, 0.05f);
    EXPECT_LT(halfway.r, 0.95f);
    f.Steps(0.25);
    EXPECT_EQ(f.aimSprite->GetColor(), f.aim->_defaultColor);
    EXPECT_EQ(events.ended, 1);
}

TEST(AimTest, SwitchingOffOnATargetEndsTargetingOnce) {
    AimFixture f;
    Events events(*f.aim);
    f.aim->SetIsEnabled(true);
    f.world->StepFixed(2);
    ASSERT_TRUE(f.aim->HasTarget());

    f.aim->SetIsEnabled(false);
    f.aim->SetIsEnabled(false);
    EXPECT_EQ(events.ended, 1);
    EXPECT_FALSE(f.aim->HasTarget());
    EXPECT_FALSE(f.aimSprite->Enabled());
    EXPECT_EQ(f.aimSprite->GetColor(), f.aim->_defaultColor);
    f.world->StepFixed(5);
    EXPECT_EQ(events.started.size(), 1u);
}

TEST(AimTest, OnlyBodiesOnTheHitboxLayerAreTargetsAndIgnoredCollidersNeverBlock) {
    AimFixture f;
    Events events(*f.aim);
    // A solid body on the default layer between the reticle and the zone.
    SceneObject& crate = f.world->CreateObject("Crate");
    crate.GetTransform().SetPosition({0.0f, 0.0f, 15.0f});
    crate.AddComponent<Rigidbody>().SetKinematic(true);
    Collider& box = crate.AddComponent<BoxCollider>(Vector3(2.0f));
    f.aim->SetIsEnabled(true);
    f.world->StepFixed(2);
    EXPECT_FALSE(f.aim->HasTarget());
    EXPECT_NEAR(f.aim->TargetPoint().z, 14.0f, 1e-3f) << "the point on a body is kept all the same";

    f.aim->_ignoreColliders.push_back(Ref<Collider>(box));
    f.world->StepFixed(2);
    EXPECT_TRUE(f.aim->HasTarget());
    EXPECT_TRUE(box.IsActiveAndEnabled()) << "the ignored collider is left as it was";

    // A static collider (no body) counts as no target and leaves the point alone.
    SceneObject& wall = f.world->CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
    wall.AddComponent<BoxCollider>(Vector3(2.0f));
    const Vector3 before = f.aim->TargetPoint();
    f.world->StepFixed(2);
    EXPECT_FALSE(f.aim->HasTarget());
    EXPECT_EQ(f.aim->TargetPoint(), before);
    EXPECT_EQ(events.started.size(), 1u);
    EXPECT_EQ(events.ended, 1);
}

TEST(AimTest, TheHitMarkerFlashesForItsDisplayTime) {
    AimFixture f;
    f.aim->SetIsEnabled(true);
    f.aim->Hit();
    EXPECT_TRUE(f.aim->IsHitShown());
    f.Steps(0.1);
    f.aim->Hit();  // a second hit restarts the flash
    f.Steps(0.1);
    EXPECT_TRUE(f.aim->IsHitShown());
    f.Steps(0.07);
    EXPECT_FALSE(f.aim->IsHitShown());
}

}  // namespace
