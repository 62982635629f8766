// The gun: the fire rate and damage its weapon gives, the first shot's delay, a target
// regained quickly never firing faster, what each shot spawns and plays, and a gun with
// a fire rate of 0 that never fires.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/Lifetime.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "player/Shoot.h"
#include "player/Weapon.h"
#include "tests/LogCapture.h"
#include "tests/player/AimShootFixture.h"

using namespace engine;
using freefall::Shoot;
using freefall::Weapon;

namespace {

// Checks the weapon's numbers and its loading on their own, then puts such a weapon into a gun and
// counts what it fires over measured time. A started gun waits 0.15 s for its first shot and then
// one fire delay between shots, and the time of the last shot outlives a stop. Shots are counted
// by their haptic pulses, while damage is gathered from the zone that the bullets reach. Most gun
// tests therefore rest on exact sums of these two delays.
TEST(WeaponTest, FireDelayAndDamageFollowTheRate) {
    struct Case {
        float firerate;
        float dps;
        float delay;
        float damage;
    };
    const float never = std::numeric_limits<float>::infinity();
    // At 4 shots a second the delay is 1 / 4 = 0.25 s and each shot carries 100 * 0.25 = 25
    // damage. A rate of zero or below gives an infinite delay and no damage instead of a division
    // by zero.
    const std::vector<Case> cases = {{4.0f, 100.0f, 0.25f, 25.0f},
                                     {1.0f, 100.0f, 1.0f, 100.0f},
                                     {0.0f, 100.0f, never, 0.0f},
                                     {-2.0f, 100.0f, never, 0.0f}};
    for (const Case& c : cases) {
        Weapon weapon;
        weapon._firerate = c.firerate;
        weapon._dps = c.dps;
        EXPECT_EQ(weapon.FireDelay(), c.delay) << c.firerate;
        EXPECT_EQ(weapon.Damage(), c.damage) << c.firerate;
    }
}

TEST(WeaponTest, LoadsItsAssetAndRefusesABrokenOneAsAWhole) {
    LogCapture log;
    const std::shared_ptr<Weapon> pistol =
        Weapon::LoadText(R"({"firerate": 4, "dps": 120, "projectile": "Bullet"})", "pistol.json");
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->Firerate(), 4.0f);
    EXPECT_EQ(pistol->DpS(), 120.0f);
    EXPECT_EQ(pistol->_projectileName, "Bullet");
    // Absent keys are no error; they leave the defaults of 1 shot a second and 100 damage a
    // second.
    const std::shared_ptr<Weapon> defaults = Weapon::LoadText("{}", "empty.json");
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->Firerate(), 1.0f);
    EXPECT_EQ(defaults->DpS(), 100.0f);
    EXPECT_TRUE(log.Errors().empty());

    // Each text breaks a different rule: cut-off JSON, a root that is no object, a wrong type, a
    // negative number, an unknown key and a projectile that is no string. A valid rate beside the
    // unknown key does not save the asset.
    const std::vector<const char*> broken = {
        R"({"firerate": 4,)",
        R"([4, 100])",
        R"({"firerate": "fast"})",
        R"({"dps": -5})",
        R"({"firerate": 4, "damage": 3})",
        R"({"projectile": 7})",
    };
    for (const char* text : broken) {
        // Cleared for each text, so the single error counted below belongs to this one.
        log.Clear();
        EXPECT_EQ(Weapon::LoadText(text, "broken.json"), nullptr) << text;
        ASSERT_EQ(log.Errors().size(), 1u) << text;
        EXPECT_NE(log.Errors()[0].find("broken.json"), std::string::npos);
    }
    log.Clear();
    EXPECT_EQ(Weapon::LoadFile("/nonexistent/weapon.json"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("/nonexistent/weapon.json"), std::string::npos);
}

struct GunFixture : freefall::testing::AimFixture {
    SceneObject& bullet = world->CreateTemplate("Bullet");
    SceneObject& casing = world->CreateTemplate("Casing");
    freefall::Player* player = nullptr;
    Shoot* gun = nullptr;
    SceneObject* muzzle = nullptr;

    explicit GunFixture(float firerate = 4.0f) {
        Rigidbody& body = bullet.AddComponent<Rigidbody>();
        // Without gravity the bullets keep to the straight line from the muzzle to the target.
        body.SetUseGravity(false);
        bullet.AddComponent<SphereCollider>(0.05f).SetTrigger(true);
        bullet.AddComponent<freefall::Projectile>()._initialSpeed = 100.0f;
        bullet.AddComponent<freefall::Lifetime>()._lifetime = 5.0f;

        SceneObject& playerObject = world->CreateObject("Player");
        player = &playerObject.AddComponent<freefall::Player>();
        player->_aim = aim;
        SceneObject& gunObject = world->CreateObject("Gun", &playerObject);
        gunObject.GetTransform().SetPosition({0.5f, -1.0f, 1.0f});
        muzzle = &world->CreateObject("Muzzle", &gunObject);
        gun = &gunObject.AddComponent<Shoot>();
        gun->_player = player;
        gun->_cannonMouth = muzzle;
        gun->_bulletCaseFxTemplate = casing;
        auto weapon = std::make_shared<Weapon>();
        weapon->_firerate = firerate;
        weapon->_dps = 100.0f;
        // Hands over the template directly, so no projectile name has to be resolved.
        weapon->SetProjectile(&bullet);
        gun->_weapon = weapon;
        Steps(1.0);  // the clock well past the first fire delay
    }

    // One pulse goes with each shot, so this count does not depend on what has become of the
    // bullets.
    size_t Shots() const { return haptics->Count(HapticPattern::MediumImpact); }
    // Adds the bullets in flight to those back in the pool. A reused copy counts once, so this is
    // not a running total of shots, and it is 0 when no pool for the bullet exists yet.
    size_t Fired() const {
        const freefall::Pool::PoolData* data = pool->FindPool(bullet);
        return data != nullptr ? data->Alive.size() + data->Destroyed.Count() : 0u;
    }
};

TEST(ShootTest, FiresAtTheWeaponsRateAfterTheFirstDelayWithAPulseAndEffectsPerShot) {
    GunFixture f;
    f.aim->SetIsEnabled(true);
    f.world->StepFixed(2);
    std::vector<freefall::HitData> hits;
    f.zone->OnHit.Add([&hits](const freefall::HitData& hit) { hits.push_back(hit); });
    f.gun->StartShooting();
    EXPECT_TRUE(f.gun->IsShooting());
    f.Steps(0.1);
    EXPECT_EQ(f.Shots(), 0u) << "nothing before the first 0.15 s";
    f.Steps(0.1);
    EXPECT_EQ(f.Shots(), 1u);
    const double firstAt = f.gun->LastShotAt();

    f.Steps(1.8);  // two seconds since the start: 0.15, 0.40, ..., 1.90
    // The eighth shot falls at 0.15 + 7 * 0.25 = 1.90 s and a ninth would be due at 2.15 s.
    EXPECT_EQ(f.Shots(), 8u);
    EXPECT_NEAR(f.gun->LastShotAt() - firstAt, 7 * 0.25, 1e-4);
    EXPECT_EQ(f.pool->FindPool(f.casing)->Alive.size(), 8u);

    // Each bullet leaves the muzzle towards the target point with the weapon's damage.
    EXPECT_NEAR(Distance(f.player->TargetPoint(), f.aim->TargetPoint()), 0.0f, 1e-5f);
    // One fewer than the shots, because the bullet fired at 1.90 s may still be on its way.
    ASSERT_GE(hits.size(), 7u);
    for (const freefall::HitData& hit : hits) EXPECT_FLOAT_EQ(hit.Damage, 25.0f);

    f.gun->StopShooting();
    EXPECT_FALSE(f.gun->IsShooting());
    f.Steps(1.0);
    EXPECT_EQ(f.Shots(), 8u);
}

TEST(ShootTest, ARegainedTargetNeverFiresFasterThanTheRate) {
    GunFixture f(1.0f);  // one shot a second
    f.gun->StartShooting();
    f.Steps(0.2);
    ASSERT_EQ(f.Shots(), 1u);
    // Each pass lasts longer than the 0.15 s first delay, so that delay alone would allow a shot
    // on every restart. Only the time kept from the last shot holds the gun back.
    for (int i = 0; i < 4; ++i) {  // lost and regained every 0.2 s
        f.gun->StopShooting();
        f.gun->StartShooting();
        f.Steps(0.2);
    }
    EXPECT_EQ(f.Shots(), 1u) << "0.8 s after the first shot";
    // The first shot came at 0.15 s, so the second is due at 1.15 s; this step goes from 1.0 s to
    // 1.25 s.
    f.Steps(0.25);
    EXPECT_EQ(f.Shots(), 2u);
}

TEST(ShootTest, AWeaponWithoutFireRateNeverFires) {
    GunFixture f(0.0f);
    f.gun->StartShooting();
    f.Steps(3.0);
    EXPECT_EQ(f.Shots(), 0u);
    EXPECT_EQ(f.Fired(), 0u);
    // The flag tells that the gun was started, not that it has fired.
    EXPECT_TRUE(f.gun->IsShooting()) << "it waits for ever";
}

TEST(ShootTest, ALandedShotFlashesTheReticlesHitMarker) {
    GunFixture f;
    f.aim->SetIsEnabled(true);
    f.world->StepFixed(2);
    ASSERT_TRUE(f.aim->HasTarget());
    std::vector<freefall::HitData> hits;
    f.zone->OnHit.Add([&hits](const freefall::HitData& hit) { hits.push_back(hit); });
    f.gun->StartShooting();
    bool shown = false;
    // Stops at the first sight of the marker, before the next shot 0.25 s later can add a second
    // hit to the count below.
    for (int frame = 0; frame < 30 && !shown; ++frame) {
        f.world->StepFixed(1);
        shown = f.aim->IsHitShown();
    }
    EXPECT_TRUE(shown);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].Damage, 25.0f);
}

}  // namespace
