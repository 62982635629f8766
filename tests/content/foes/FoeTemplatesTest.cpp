// Every foe template goes through the pool and comes back clean; killed enemies come
// back alive and whole; the templates are made once per world.
#include <gtest/gtest.h>

#include <algorithm>

#include "LogCapture.h"
#include "ambient/Rotator.h"
#include "content/foes/EnemyTemplates.h"
#include "content/foes/PlaneTemplates.h"
#include "content/scenes/Palette.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/WarningCanvas.h"
#include "player/HealthBar.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "tests/content/foes/FoeFixture.h"
#include "world/Enemy.h"
#include "world/EnemyAnimatorController.h"
#include "world/ObstaclePlane.h"
#include "world/RagdollObject.h"

using namespace engine;
using freefall::Enemy;
using freefall::EnemyTemplates;
using freefall::FoeTemplates;
using freefall::Hitbox;
using freefall::HitData;

namespace {

// Sends copies of the templates through the pool and compares what comes back with what went in.
// Because the pool hands out the very same object again, pointers taken during the first life can
// be used to inspect the second.
class FoeTemplatesTest : public foes_test::FoeFixture {};

TEST_F(FoeTemplatesTest, EveryTemplateComesFromThePoolGoesBackAndIsReusedClean) {
    LogCapture log;
    for (SceneObject* original : templates.All()) {
        ASSERT_NE(original, nullptr);
        SCOPED_TRACE(original->Name());
        // Placed away from the origin, and at a different spot the second time, so the reused copy
        // has to accept a new position.
        SceneObject* first = pool.Create(*original, {1.0f, 2.0f, 3.0f}, IDENTITY_ROTATION);
        ASSERT_NE(first, nullptr);
        // Less than the shortest effect's life, so the test hands every copy back itself.
        StepSeconds(0.2);
        pool.Remove(*first);
        // Looked up once and read again after the second Create, so the counts below describe the
        // same pool before and after the reuse.
        const freefall::Pool::PoolData* data = pool.FindPool(*original);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Alive.size(), 0u);
        EXPECT_EQ(data->Destroyed.Count(), 1u);
        EXPECT_FALSE(first->ActiveSelf());

        SceneObject* second = pool.Create(*original, {-4.0f, 0.0f, 0.0f}, IDENTITY_ROTATION);
        // The returned copy was the pool's single spare, so a different pointer would mean that
        // the pool had made a new one.
        EXPECT_EQ(second, first) << "the copy is reused, not made anew";
        EXPECT_EQ(data->Alive.size(), 1u);
        EXPECT_EQ(data->Destroyed.Count(), 0u);
        EXPECT_TRUE(second->ActiveInHierarchy());
        // Gives the components one step after their activation before their state is checked.
        world.StepFixed(1);
        // Spinning parts spin again on every activation.
        for (freefall::Rotator* propeller : second->GetComponentsInChildren<freefall::Rotator>())
            EXPECT_TRUE(propeller->IsSpinning());
        // Leaves nothing of this template active while the next one is tried.
        pool.Remove(*second);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(FoeTemplatesTest, EachEnemyLookWearsItsOwnSuitAndOnlyOneTheBeard) {
    ASSERT_EQ(templates.enemies.size(), 3u);
    int bearded = 0;
    std::vector<Color> suits;
    for (size_t i = 0; i < templates.enemies.size(); ++i) {
        const SceneObject& original = *templates.enemies[i];
        auto* look = original.GetComponent<freefall::EnemyAnimatorController>();
        ASSERT_NE(look, nullptr);
        bearded += look->_beard ? 1 : 0;
        const auto* skin = original.FindChild(EnemyTemplates::VISUAL)->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        // The tuning's looks and the templates share one order, so index i must mean the same
        // enemy in both.
        const Color suit = freefall::Palette::Get(templates.enemiesTuning.looks[i].suit);
        const std::vector<Color>& colors = skin->GetMesh()->Colors();
        // The match is exact, so the palette colour has to reach the mesh's vertex colours
        // unchanged; one vertex wearing it is enough.
        EXPECT_NE(std::find(colors.begin(), colors.end(), suit), colors.end()) << original.Name();
        suits.push_back(suit);
    }
    EXPECT_EQ(bearded, 1);
    EXPECT_NE(suits[0], suits[1]);
    EXPECT_NE(suits[1], suits[2]);
    // The third pair needs its own check, since the first and last suits could be equal while both
    // differ from the middle one.
    EXPECT_NE(suits[0], suits[2]);
}

TEST_F(FoeTemplatesTest, AKilledEnemyComesBackFromThePoolAliveWholeAndInItsLivingLook) {
    SceneObject* copy = pool.Create(*templates.enemies[0], {0.0f, 20.0f, 0.0f}, IDENTITY_ROTATION);
    ASSERT_NE(copy, nullptr);
    Enemy& enemy = *copy->GetComponent<Enemy>();
    SceneObject& visual = *copy->FindChild(EnemyTemplates::VISUAL);
    auto& skin = *visual.GetComponent<SkinnedMeshRenderer>();
    // Keeps a reference to the living material from before the kill, to be compared once after the
    // death and once after the return.
    const std::shared_ptr<Material> living = skin.SharedMaterial();
    // The pack hangs below the chest bone, so its path is the bone's path with the pack's name
    // added.
    SceneObject* pack =
        visual.FindChild(HumanoidSkeleton::Path(HumanoidBone::Chest) + "/" + EnemyTemplates::PACK);
    ASSERT_NE(pack, nullptr);
    StepSeconds(0.5);

    // The head is the critical zone: 60 there kills a 100-health enemy.
    std::vector<Hitbox*> zones = copy->GetComponentsInChildren<Hitbox>();
    // One hitbox for each ragdoll body, so no limb is left out of the hits or of the switch to a
    // solid corpse.
    ASSERT_EQ(zones.size(),
              copy->FindChild(EnemyTemplates::VISUAL)->GetComponent<RagdollRig>()->bodies.size());
    Hitbox* head = nullptr;
    for (Hitbox* zone : zones) {
        EXPECT_EQ(zone->Owner().Layer(), freefall::GameLayers::HITBOX);
        if (zone->_isCritical) head = zone;
    }
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Owner().Name(), "Head");
    head->Hit(HitData(head->GetTransform().Position(), 60.0f, 20.0f));
    ASSERT_TRUE(enemy.IsDead());
    EXPECT_EQ(level.Kills, 1);
    // Compares shared material pointers: the look changes by swapping the material, not by
    // recolouring the living one.
    EXPECT_NE(skin.SharedMaterial(), living) << "dead material";
    // The swap of the pack is checked after two steps, whereas the death, the kill count and the
    // material must show at once.
    world.StepFixed(2);
    EXPECT_FALSE(pack->ActiveSelf()) << "the pack was swapped for its tumbling stand-in";
    EXPECT_EQ(Alive(templates.packPlaceholder), 1u);
    EXPECT_EQ(Alive(templates.deathBurst), 1u);
    EXPECT_EQ(Alive(templates.criticalBurst), 1u);
    // While the enemy lives its zones are triggers; the limp body needs real contacts, so the flag
    // is turned off at death and must be turned on again for the next life.
    for (Hitbox* zone : zones) EXPECT_FALSE(zone->ZoneCollider()->IsTrigger()) << "the limp body is solid";
    // Lets the ragdoll run for a second, so the return to the pool has a disturbed body to put
    // right.
    StepSeconds(1.0);

    enemy.ForceDestruction();
    SceneObject* again = pool.Create(*templates.enemies[0], {0.0f, 20.0f, 0.0f}, IDENTITY_ROTATION);
    // Everything below reads the references taken before the kill, which describe the new enemy
    // only if the pool gave back this same copy.
    ASSERT_EQ(again, copy);
    world.StepFixed(1);
    EXPECT_FALSE(enemy.IsDead());
    // Full health shows that the damage of the first life was not carried over.
    EXPECT_FLOAT_EQ(enemy.Health(), enemy._maxHealth);
    EXPECT_EQ(skin.SharedMaterial(), living);
    EXPECT_TRUE(pack->ActiveSelf());
    for (Hitbox* zone : zones) {
        EXPECT_TRUE(zone->IsEnabled());
        EXPECT_TRUE(zone->ZoneCollider()->IsTrigger());
    }
    // Kinematic bodies are not moved by forces, so the revived enemy is no longer driven as a
    // ragdoll.
    for (const Ref<Rigidbody>& body : visual.GetComponent<RagdollRig>()->bodies)
        EXPECT_TRUE(body->IsKinematic());
    auto animators = visual.GetComponents<Animator>();
    ASSERT_EQ(animators.size(), 2u);
    // The visual carries two animators: the first must be running again, and the second must have
    // dropped the dead flag, or the new enemy would start out in its dead state.
    EXPECT_TRUE(animators[0]->Enabled());
    EXPECT_FALSE(animators[1]->GetBool(freefall::EnemyAnimatorController::BS_DEAD));
    EXPECT_FALSE(
        copy->FindChild(EnemyTemplates::HEALTH_BAR)->GetComponent<freefall::HealthBar>()->IsShowing());
}

TEST_F(FoeTemplatesTest, TemplatesAreMadeOncePerWorldAndAgainForANewOne) {
    // Asking again for the same world must give the same originals, because the pool finds its
    // copies by original.
    EXPECT_EQ(FoeTemplates::For(world).enemies[0].Get(), templates.enemies[0].Get());
    // Lives alongside the fixture's world, so the templates have to be kept per world; sharing
    // them would hand this one objects that belong to the other.
    engine::World other{engine::WorldOptions{.seed = 2, .fixedDeltaTime = FRAME, .headless = true}};
    const FoeTemplates& fresh = FoeTemplates::For(other);
    for (SceneObject* original : fresh.All()) {
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(&original->GetWorld(), &other);
    }
}

TEST_F(FoeTemplatesTest, ObstaclePlanesAreTaggedOnThePlaneLayerWithTheirOwnWarningMarker) {
    for (const Ref<SceneObject>& original : {templates.jet, templates.propPlane}) {
        SCOPED_TRACE(original->Name());
        EXPECT_EQ(original->Tag(), freefall::ObstaclePlane::Tag);
        EXPECT_EQ(original->Layer(), freefall::GameLayers::PLANE);
        EXPECT_NE(original->GetComponent<Collider>(), nullptr);
        const auto* plane = original->GetComponent<freefall::ObstaclePlane>();
        ASSERT_NE(plane, nullptr);
        // Stops here if the marker is unset, as the next line goes through it to its owner.
        ASSERT_TRUE(plane->_warningCanvas);
        EXPECT_TRUE(plane->_warningCanvas->Owner().IsChildOf(*original));
        EXPECT_TRUE(plane->_scaleTransform);
    }
    EXPECT_TRUE(templates.jet->GetComponentsInChildren<freefall::Rotator>(true).empty())
        << "a jet has no propeller";
    // The counterpart of the jet check: without it, a search that found nothing anywhere would
    // also pass.
    EXPECT_EQ(templates.propPlane->GetComponentsInChildren<freefall::Rotator>(true).size(), 1u);
}

}  // namespace
