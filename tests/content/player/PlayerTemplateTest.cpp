// The player's templates through the pool: each copy comes back clean for its next user,
// the player's rig even after a death and an opened parachute, a bullet after a flight.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LogCapture.h"
#include "content/player/PistolBuilder.h"
#include "content/player/PlayerTemplate.h"
#include "content/player/PlayerTemplates.h"
#include "content/scenes/GameLayers.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/Pool.h"
#include "player/HitData.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "player/Move.h"
#include "player/Player.h"
#include "player/PlayerAnimatorController.h"
#include "player/Projectile.h"
#include "player/Shoot.h"
#include "world/RagdollControl.h"

namespace {

using namespace engine;
using freefall::Player;
using freefall::PlayerTemplate;
using freefall::PlayerTemplates;
using freefall::PlayerTemplateSet;
using freefall::Pool;

// Copies of the player's templates are taken from a pool, used in a headless world at 60 steps a
// second, handed back and taken again. The pool deactivates a returned copy and gives the same
// object out next time, so pointers to its components stay usable across both lives. The tests
// rely on this: they dirty a copy in its first life and read the same components in the second to
// see that the state was reset.
class PlayerTemplateTest : public ::testing::Test {
protected:
    PlayerTemplateTest() : world(WorldOptions{.seed = 3, .fixedDeltaTime = 1.0 / 60.0, .headless = true}) {
        PhysicsSystem::Of(world);
        freefall::GameLayers::Apply(world);
        pool = &world.CreateObject("Pool").AddComponent<Pool>();
    }

    World world;
    Pool* pool = nullptr;
};

TEST_F(PlayerTemplateTest, EveryTemplateComesBackFromThePoolAsTheSameCleanCopy) {
    LogCapture log;
    const PlayerTemplateSet& set = PlayerTemplates::For(world);
    ASSERT_TRUE(set.IsValidFor(world));
    // Comparing addresses shows that a second call returns the same set and does not build
    // another.
    EXPECT_EQ(&PlayerTemplates::For(world), &set);
    EXPECT_EQ(set.rig.Get(), PlayerTemplates::For(world).rig.Get()) << "built once per world";

    const std::pair<const char*, SceneObject*> templates[] = {
        {"rig", set.rig.Get()},
        {"bullet", set.bullet.Get()},
        {"hit spark", set.hitSpark.Get()},
        {"critical spark", set.criticalSpark.Get()},
        {"muzzle flash", set.muzzleFlash.Get()},
        {"bullet case", set.bulletCase.Get()},
    };
    for (const auto& [what, original] : templates) {
        SCOPED_TRACE(what);
        ASSERT_NE(original, nullptr);
        SceneObject* first = pool->Create(*original, Vector3{0.0f, 0.0f, 30.0f}, IDENTITY_ROTATION);
        ASSERT_NE(first, nullptr);
        world.StepFixed(10);
        // A copy may finish and return itself within the ten steps, so only one that is still
        // active is removed by hand.
        if (first->ActiveSelf()) pool->Remove(*first);
        EXPECT_FALSE(first->ActiveSelf());
        SceneObject* second = pool->Create(*original, Vector3{0.0f, 0.0f, 30.0f}, IDENTITY_ROTATION);
        EXPECT_EQ(second, first) << "the pool hands the same copy out again";
        world.StepFixed(2);
        // The second copy may also be back already, so the expected number alive follows its
        // active flag.
        EXPECT_EQ(pool->FindPool(*original)->Alive.size(), second->ActiveSelf() ? 1u : 0u);
        if (second->ActiveSelf()) pool->Remove(*second);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

TEST_F(PlayerTemplateTest, ARigBackFromADeathStartsANewLife) {
    const PlayerTemplateSet& set = PlayerTemplates::For(world);
    SceneObject* rig = pool->Create(*set.rig);
    ASSERT_NE(rig, nullptr);
    world.StepFixed(2);
    Player* player = rig->FindChild(PlayerTemplate::PLAYER)->GetComponent<Player>();
    auto* controller = player->AnimatorController();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(player->HitZones(), nullptr);
    // The loops over the zones below would pass on an empty list, so there has to be at least one.
    ASSERT_FALSE(player->HitZones()->Zones().empty());
    Animator* parachute = controller->_parachuteAnimator.Get();
    ASSERT_NE(parachute, nullptr);

    // First life: the parachute opens, then a plane ends it.
    player->SetState(Player::EState::Parachute);
    world.StepFixed(5);
    EXPECT_EQ(parachute->CurrentStateName(), "Open");
    player->Hit(freefall::HitData(player->GetTransform().Position(), 1000.0f, 100.0f));
    world.StepFixed(30);
    ASSERT_TRUE(player->IsDead());
    // Death hands the body from animation to physics: the animator stops, the rigidbody becomes
    // dynamic and the hit zones turn solid. These are the changes the next life has to undo.
    EXPECT_FALSE(controller->BodyAnimator()->Enabled());
    EXPECT_FALSE(player->GetComponent<Rigidbody>()->IsKinematic());
    for (const Ref<freefall::Hitbox>& zone : player->HitZones()->Zones())
        EXPECT_FALSE(zone->ZoneCollider()->IsTrigger());
    pool->Remove(*rig);

    // Second life.
    ASSERT_EQ(pool->Create(*set.rig), rig);
    world.StepFixed(2);
    EXPECT_EQ(player->State(), Player::EState::Init);
    EXPECT_FALSE(player->IsDead());
    EXPECT_FLOAT_EQ(player->Health(), 100.0f);
    EXPECT_TRUE(player->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_TRUE(controller->BodyAnimator()->Enabled());
    EXPECT_TRUE(controller->_pistolAnimator->Enabled());
    // The parachute was in "Open" when the first life ended, so its animator must have been put
    // back as well.
    EXPECT_EQ(parachute->CurrentStateName(), "Packed");
    EXPECT_TRUE(player->HitZones()->IsEnabled());
    for (const Ref<freefall::Hitbox>& zone : player->HitZones()->Zones()) {
        EXPECT_TRUE(zone->ZoneCollider()->IsTrigger());
        EXPECT_EQ(zone->Owner().Layer(), freefall::GameLayers::HITBOX);
    }
    // Ragdoll bodies left dynamic would go on falling under physics while the animator poses the
    // same skeleton.
    for (const Ref<Rigidbody>& body : controller->_ragdollControl->_rigidbodies)
        EXPECT_TRUE(body->IsKinematic());
    // And it can die again, once.
    int deaths = 0;
    // The token is kept so that the handler, which refers to a local, can be removed before that
    // local is gone.
    const auto token = player->OnDeath.Add([&deaths] { ++deaths; });
    player->Hit(freefall::HitData(Vector3{0.0f}, 100.0f, 10.0f));
    // The second hit lands on a player who is already dead and must not raise the event again.
    player->Hit(freefall::HitData(Vector3{0.0f}, 100.0f, 10.0f));
    EXPECT_EQ(deaths, 1);
    player->OnDeath.Remove(token);
}

TEST_F(PlayerTemplateTest, ABulletBackFromAFlightFliesAgainWithoutItsOldTracer) {
    const PlayerTemplateSet& set = PlayerTemplates::For(world);
    // Forward is turned to world up, so the flight shows as growing y while x stays put.
    const Quaternion up = LookRotation(Vec3::Up, Vec3::Forward);
    SceneObject* bullet = pool->Create(*set.bullet, Vector3{0.0f, 0.0f, 0.0f}, up);
    auto* projectile = bullet->GetComponent<freefall::Projectile>();
    projectile->Launch(25.0f, {}, nullptr);
    world.StepFixed(6);
    // Six steps are 0.1 s, so passing 2 units means an average of more than 20 units a second.
    EXPECT_GT(bullet->GetTransform().Position().y, 2.0f) << "flies along its forward";
    EXPECT_GT(bullet->GetComponent<TrailRenderer>()->PositionCount(), 0);
    // Its lifetime hands it back.
    world.StepFixed(static_cast<int>(set.tuning.bullet.lifetime * 60.0f) + 2);
    // The wait is the lifetime in sixtieths of a second plus two steps, for example 92 for 1.5 s,
    // on top of the six already flown.
    ASSERT_FALSE(bullet->ActiveSelf());

    // The new start is 10 units to the side, so trail points kept from the first flight would draw
    // a streak across the gap.
    ASSERT_EQ(pool->Create(*set.bullet, Vector3{10.0f, 0.0f, 0.0f}, up), bullet);
    EXPECT_FALSE(projectile->HasLanded());
    // The trail is checked before the launch, since flying adds new points to it.
    EXPECT_EQ(bullet->GetComponent<TrailRenderer>()->PositionCount(), 0);
    projectile->Launch(25.0f, {}, nullptr);
    world.StepFixed(3);
    const Vector3 at = bullet->GetTransform().Position();
    // An x that stays at 10 shows that neither the old position nor any sideways motion carried
    // over.
    EXPECT_NEAR(at.x, 10.0f, 1e-3f);
    EXPECT_GT(at.y, 1.0f);
    EXPECT_EQ(bullet->Layer(), freefall::GameLayers::PROJECTILE);
}

}  // namespace
