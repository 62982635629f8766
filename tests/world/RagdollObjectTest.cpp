// Detachable pieces: riding along untouched while alive, swapped for a pooled
// placeholder or flying off to change colour, pop out and be destroyed, and what a
// character handed out again gets back.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/LogCapture.h"
#include "tests/world/RagdollFixture.h"
#include "world/RagdollObject.h"
#include "world/RagdollObjectPlaceholder.h"

using namespace engine;
using freefall::RagdollObject;
using freefall::RagdollObjectPlaceholder;

namespace {

// Each test builds a switched-off piece, fills in its fields, activates it and steps simulated
// time before calling Activate, so the piece is already running when it is let go. What follows is
// read from the body's flags, the material colour, the local scale and a Ref that turns false once
// the object is destroyed. The last test reaches the same behaviour through a pooled character,
// whose control sets off the pieces in its list.
class RagdollObjectTest : public world_test::RagdollFixture {
protected:
    // A piece in the scene (inactive until activated) with one red renderer.
    RagdollObject& MakePiece(const std::string& name, SceneObject* parent = nullptr) {
        // The object is off while components are added, so the fields below, and whatever a test
        // changes afterwards, are in place before the piece first runs. Callers have to activate
        // the owner themselves.
        SceneObject& object = world.CreateObject(name, parent);
        object.SetActive(false);
        MakeBall(object);
        // A fresh material for each piece keeps one piece's colour change from showing on another.
        auto& renderer = object.AddComponent<MeshRenderer>(nullptr, std::make_shared<Material>());
        renderer.GetMaterial().SetMainColor(Colors::Red);
        RagdollObject& piece = object.AddComponent<RagdollObject>();
        piece._renderers.emplace_back(&renderer);
        piece._activatedColor = Colors::Blue;
        // The component takes the placeholder route unless told otherwise: the last test never
        // sets this flag on its helmet and still sees it swapped.
        piece._usePlaceHolder = false;
        return piece;
    }

    // The returned object is also the key for pool lookups, so tests keep the reference and pass
    // it to FindPool.
    SceneObject& MakePlaceholderTemplate(const std::string& name) {
        SceneObject& shell = world.CreateTemplate(name);
        MakeBall(shell, false);
        shell.AddComponent<RagdollObjectPlaceholder>();
        return shell;
    }

    // Needs at least one renderer in the list. MakePiece adds one, but the pieces attached by hand
    // in the last test have none.
    static Color ColorOf(RagdollObject& piece) { return piece._renderers.front()->GetMaterial().MainColor(); }
};

TEST_F(RagdollObjectTest, WhileAttachedThePieceTouchesNothingAndFeelsNoGravity) {
    RagdollObject& piece = MakePiece("Helmet");
    piece.Owner().SetActive(true);
    StepSeconds(0.1);
    const Rigidbody& body = *piece.Body();
    // These three flags are the exact reverse of what the next test expects right after Activate.
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(body.DetectCollisions());
    EXPECT_FALSE(body.UseGravity());
}

TEST_F(RagdollObjectTest, ADetachedPieceTurnsColourWaitsPopsOutAndIsDestroyedAtEightSeconds) {
    SceneObject& carrier = world.CreateObject("Carrier");
    RagdollObject& piece = MakePiece("Pack", &carrier);
    piece.Owner().SetActive(true);
    StepSeconds(0.1);
    // Taken before the piece is let go, because the plain reference dangles once the object is
    // destroyed while the Ref can still be tested.
    Ref<SceneObject> object(&piece.Owner());
    // Later waits are computed as start plus a target minus Now(), so a step that overshoots does
    // not push the following checkpoints back.
    const double start = Now();

    piece.Activate(8.0f);
    EXPECT_EQ(object->Parent(), nullptr) << "a top-level object now";
    EXPECT_FALSE(piece.Body()->IsKinematic());
    EXPECT_TRUE(piece.Body()->DetectCollisions());
    EXPECT_TRUE(piece.Body()->UseGravity());

    StepSeconds(0.1);
    const Color midway = ColorOf(piece);
    // The bounds only ask that the blend has begun and not finished. Going from red (1, 0, 0) to
    // blue (0, 0, 1), a blend of 0.4 gives r = 0.6 and b = 0.4, so the two sum to 1 at any point.
    EXPECT_GT(midway.b, 0.05f);
    EXPECT_LT(midway.b, 0.95f);
    EXPECT_NEAR(midway.r + midway.b, 1.0f, 1e-4f) << "blended from red towards blue";
    StepSeconds(start + 0.3 - Now());
    EXPECT_EQ(ColorOf(piece), Colors::Blue);

    // The pop-out is taken out of the lifetime, not added to it: scale is untouched at 7.7 s,
    // changing at 7.85 s, and the object is gone by 8.1 s.
    StepSeconds(start + 7.7 - Now());
    EXPECT_EQ(object->GetTransform().LocalScale(), Vec3::One) << "still waiting";
    StepSeconds(start + 7.85 - Now());
    EXPECT_NE(object->GetTransform().LocalScale(), Vec3::One) << "popping out";
    StepSeconds(start + 8.1 - Now());
    EXPECT_FALSE(object) << "destroyed for good";
}

TEST_F(RagdollObjectTest, AShortLifeStillRunsTheColourChangeAndPopOutFullyBackToBack) {
    RagdollObject& piece = MakePiece("Pack");
    piece.Owner().SetActive(true);
    StepSeconds(0.1);
    Ref<SceneObject> object(&piece.Owner());
    const double start = Now();
    piece.Activate(0.3f);

    // Blue and already scaling at the same moment means there was no wait in between. A lifetime
    // too short for both effects is therefore overrun: asked for 0.3 s, the piece is gone only by
    // 0.6 s.
    StepSeconds(start + 0.3 - Now());
    EXPECT_EQ(ColorOf(piece), Colors::Blue);
    EXPECT_NE(object->GetTransform().LocalScale(), Vec3::One) << "the pop-out follows at once";
    ASSERT_TRUE(object) << "the pop-out runs its full length";
    StepSeconds(start + 0.6 - Now());
    EXPECT_FALSE(object);
}

TEST_F(RagdollObjectTest, WithoutAFiniteLifeADetachedPieceStays) {
    RagdollObject& piece = MakePiece("Pack");
    piece.Owner().SetActive(true);
    StepSeconds(0.1);
    Ref<SceneObject> object(&piece.Owner());
    // Infinity skips the colour change as well as the destruction, which is why the piece is still
    // red after 20 s.
    piece.Activate(std::numeric_limits<float>::infinity());
    StepSeconds(20.0);
    EXPECT_TRUE(object);
    EXPECT_EQ(ColorOf(piece), Colors::Red) << "nothing of the life task ran";
}

TEST_F(RagdollObjectTest, APlaceholderPieceIsSwappedForAPooledCopyAtItsPose) {
    SceneObject& shell = MakePlaceholderTemplate("Helmet Shell");
    RagdollObject& piece = MakePiece("Helmet");
    piece._usePlaceHolder = true;
    piece._placeholder = &shell;
    piece.Owner().GetTransform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Euler({0.0f, 90.0f, 0.0f}));
    piece.Owner().SetActive(true);
    StepSeconds(0.1);

    piece.Activate(8.0f);
    // The original is only switched off, not destroyed, which lets a reused character show it
    // again.
    EXPECT_FALSE(piece.Owner().ActiveSelf());
    const freefall::Pool::PoolData* data = pool.FindPool(shell);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->Alive.size(), 1u);
    const Transform& copy = data->Alive.front()->GetTransform();
    EXPECT_NEAR(Distance(copy.Position(), {1.0f, 2.0f, 3.0f}), 0.0f, 1e-5f);
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(copy.Rotation(), Euler({0.0f, 90.0f, 0.0f}))), 1.0f, 1e-5f);
}

TEST_F(RagdollObjectTest, APlaceholderPieceWithoutTemplateOrPoolIsReportedAndStaysOn) {
    RagdollObject& piece = MakePiece("Helmet");
    piece._usePlaceHolder = true;
    piece.Owner().SetActive(true);
    StepSeconds(0.1);
    // Capturing starts after the setup steps, so the single error counted comes from Activate.
    LogCapture log;
    piece.Activate(8.0f);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(piece.Owner().ActiveSelf());

    piece._placeholder = &MakePlaceholderTemplate("Helmet Shell");
    // Now the template is set but the pool is gone, the other way the swap can fail. The step lets
    // the destruction take effect, and clearing the log keeps the first error out of the second
    // count.
    world.Destroy(pool.Owner());
    StepSeconds(0.1);
    log.Clear();
    piece.Activate(8.0f);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(piece.Owner().ActiveSelf());
}

TEST_F(RagdollObjectTest, ACharacterHandedOutAgainGetsItsHiddenPiecesBackButNotDestroyedOnes) {
    SceneObject& shell = MakePlaceholderTemplate("Helmet Shell");
    SceneObject& enemyTemplate = MakeCharacter("Enemy", true);
    auto attach = [&](const char* name, HumanoidBone bone) -> RagdollObject& {
        SceneObject& object = world.CreateObject(name, &Bone(enemyTemplate, bone));
        MakeBall(object);
        return object.AddComponent<RagdollObject>();
    };
    RagdollObject& helmet = attach("Helmet", HumanoidBone::Head);
    helmet._placeholder = &shell;
    RagdollObject& pack = attach("Pack", HumanoidBone::Chest);
    pack._usePlaceHolder = false;
    freefall::RagdollControl& templateControl = Control(enemyTemplate);
    // These Refs point at the template's own pieces. The check on the created enemy shows that its
    // list was redirected to its own copies, without which letting go would act on the template.
    templateControl._ragdollObjects = {Ref<RagdollObject>(&helmet), Ref<RagdollObject>(&pack)};

    SceneObject* enemy = pool.Create(enemyTemplate);
    StepSeconds(0.1);
    freefall::RagdollControl& control = Control(*enemy);
    // Looked up while both pieces still hang on their bones; once the pack is detached, its path
    // no longer leads to it.
    Ref<SceneObject> helmetCopy(enemy->FindChild("Hips/Spine/Chest/Neck/Head/Helmet"));
    Ref<SceneObject> packCopy(enemy->FindChild("Hips/Spine/Chest/Pack"));
    ASSERT_TRUE(helmetCopy && packCopy);
    EXPECT_EQ(control._ragdollObjects[0].Get(), helmetCopy->GetComponent<RagdollObject>());

    control.ActivateRagdoll();
    EXPECT_FALSE(helmetCopy->ActiveSelf());
    EXPECT_EQ(pool.FindPool(shell)->Alive.size(), 1u);
    EXPECT_EQ(packCopy->Parent(), nullptr);
    StepSeconds(8.2);
    EXPECT_FALSE(packCopy) << "the detached piece lived eight seconds";

    pool.Remove(*enemy);
    // Getting the same object back proves this is reuse and not a new copy, which would have come
    // with both pieces intact.
    ASSERT_EQ(pool.Create(enemyTemplate), enemy);
    EXPECT_TRUE(helmetCopy->ActiveSelf());
    EXPECT_FALSE(control._ragdollObjects[1]) << "a destroyed piece is not brought back";
    // 8.2 s plus 2.0 s makes 10.2 s since the swap, just past the placeholder's ten.
    StepSeconds(2.0);
    // The placeholder went back after its ten seconds; the pool still owns it.
    const freefall::Pool::PoolData* shells = pool.FindPool(shell);
    EXPECT_EQ(shells->Alive.size(), 0u);
    ASSERT_EQ(shells->Destroyed.Count(), 1u);
    EXPECT_TRUE(shells->Destroyed[0]);
}

}  // namespace
