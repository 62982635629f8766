// Clouds rising past the player: the spawner's cadence, a cloud's life from the pool and
// back, the fog cloud's placement and delay, and what touching a cloud does.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Pool.h"
#include "game/FogPhase.h"
#include "game/LevelInfo.h"
#include "world/Cloud.h"
#include "world/CloudSpawner.h"

using namespace engine;
using freefall::Cloud;
using freefall::CloudSpawner;
using freefall::FogPhase;
using freefall::LevelInfo;
using freefall::Pool;

namespace {

// Runs a CloudSpawner and pooled Cloud copies in a seeded, headless world and checks when clouds
// appear, how they scale and rise, and what the player's touch changes. CloudTest builds the
// template, one spawn point and the spawner; a test then starts the spawner, asks it for a fog
// cloud or takes a copy straight from the pool, steps the world in fixed frames and reads the
// pool's Alive and Destroyed lists. CloudInFogTest adds a LevelInfo and a stronger fog phase, so
// that a touch has a level to act on. The timings depend on each other: a cloud lives 4 s, and
// most waits are chosen to fall just before or after one of its stages.
constexpr double FRAME = 1.0 / 60.0;

class CloudTest : public ::testing::Test {
protected:
    CloudTest() {
        SceneObject& templateObject = world.CreateTemplate("Cloud");
        templateObject.AddComponent<SphereCollider>(2.0f).SetTrigger(true);
        // The cloud is three objects deep: the root carries the collider and the Cloud, Random
        // takes the random scale and Visual the mesh. Visual can therefore be switched off while
        // the root stays active and keeps its place.
        SceneObject& random = world.CreateObject("Random", &templateObject);
        SceneObject& visual = world.CreateObject("Visual", &random);
        material = std::make_shared<Material>();
        // The alpha of 1 matters: the last fog test reads it back from a reused cloud to see that
        // the faded colour is gone.
        material->SetColor(Cloud::BASE_COLOR, {0.9f, 0.9f, 1.0f, 1.0f});
        visual.AddComponent<MeshRenderer>(Mesh::Sphere(), material);
        Cloud& cloud = templateObject.AddComponent<Cloud>();
        // Lower and upper bounds are equal, which takes the chance out of the life: 1 s growing, 2
        // s at full size, 1 s shrinking, 4 s in all.
        cloud._apparitionTimeBounds = {1.0f, 1.0f};
        cloud._durationTimeBounds = {2.0f, 2.0f};
        cloud._disapparitionTimeBounds = {1.0f, 1.0f};
        cloud._scaleRandomTransform = Ref<SceneObject>(&random);
        cloud._visual = Ref<SceneObject>(&visual);
        cloud._cloudMaterial = material;
        cloudTemplate = &templateObject;

        SceneObject& point = world.CreateObject("SpawnPoint");
        // The point lies off the vertical through the origin on purpose. A fog cloud should take
        // only its height of -100, so an x of 20 or a z of 5 would show that it used the whole
        // position.
        point.GetTransform().SetPosition({20.0f, -100.0f, 5.0f});
        SceneObject& spawnerObject = world.CreateObject("Clouds");
        // The object stays inactive until the lists are filled, so the spawner is never active
        // without its template and spawn point.
        spawnerObject.SetActive(false);
        spawner = &spawnerObject.AddComponent<CloudSpawner>();
        spawner->_cloudTemplates.emplace_back(cloudTemplate);
        spawner->_spawnPoints.emplace_back(&point);
        spawnerObject.SetActive(true);
        StepSeconds(FRAME);
    }

    // Adding 0.5 rounds to the nearest whole frame. 0.1 s is 6 frames, but a quotient that lands a
    // hair under 6 would be cut to 5 without it.
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
    double Now() const { return world.GetTime().GameTime(); }
    const Pool::PoolData* Clouds() const { return pool.FindPool(*cloudTemplate); }
    // Gives the copy longest in use, or null when the pool has none. A fog cloud still waiting out
    // its delay is found as well, since it counts as in use while its object is inactive.
    Cloud* FirstAlive() const {
        const Pool::PoolData* data = Clouds();
        return data != nullptr && !data->Alive.empty() ? data->Alive.front()->GetComponent<Cloud>() : nullptr;
    }
    static float Scale(const Cloud& cloud) { return cloud.Owner().GetTransform().LocalScale().x; }

    // The fade of 0.5 s and the fog of 2 s are what the waits in the touch test are worked out
    // from; change them together.
    static std::shared_ptr<FogPhase> Phase(float delay) {
        auto phase = std::make_shared<FogPhase>();
        phase->SetDelayBeforeCloud(delay);
        phase->SetFogApparitionTime(0.5f);
        phase->SetFogDurationTime(2.0f);
        return phase;
    }

    // The seed makes the random gaps and sizes the same on every run, and the step equals FRAME so
    // that StepSeconds counts right. The world must stay declared above the pool, whose
    // initializer creates an object in it; both exist before the constructor body runs.
    World world{WorldOptions{.seed = 11, .fixedDeltaTime = FRAME, .headless = true}};
    Pool& pool = world.CreateObject("Pool").AddComponent<Pool>();
    std::shared_ptr<Material> material;
    SceneObject* cloudTemplate = nullptr;
    CloudSpawner* spawner = nullptr;
};

// A rise in the number of copies in use marks a new cloud. It is sampled once per frame, so a
// measured gap may be off by a frame, which is the slack on both limits.
TEST_F(CloudTest, TheSpawnerMakesACloudEveryOneToTwoSecondsAtASpawnPointGrowingFromNothing) {
    spawner->Play();
    std::vector<double> made;
    int inUse = 0;
    // Under the shortest life (1 + 2 + 1 s) nothing has gone back yet.
    while (Now() < 3.9) {
        StepSeconds(FRAME);
        if (pool.CopiesInUse() > inUse) {
            made.push_back(Now());
            inUse = pool.CopiesInUse();
        }
    }
    // At least two clouds are needed, or the loop below would have no gap to check.
    ASSERT_GE(made.size(), 2u);
    for (size_t i = 1; i < made.size(); ++i) {
        EXPECT_GE(made[i] - made[i - 1], 1.0 - FRAME);
        EXPECT_LE(made[i] - made[i - 1], 2.0 + FRAME);
    }
    spawner->Stop();
    const int stopped = pool.CopiesInUse();
    // 2.5 s is more than the longest gap of 2 s, so a running spawner would have had another turn.
    // Clouds may also reach the end of their life meanwhile, hence "at most" and not "equal".
    StepSeconds(2.5);
    EXPECT_LE(pool.CopiesInUse(), stopped) << "no cloud after Stop";
}

TEST_F(CloudTest, ACloudGrowsLingersShrinksRisesAndGoesBackToThePoolAsAnOrdinaryCloud) {
    SceneObject* copy = pool.Create(*cloudTemplate, {0.0f, 0.0f, 0.0f}, Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    ASSERT_NE(copy, nullptr);
    // The copy comes from the pool and not from the spawner, so the test sets the starting scale
    // of zero itself.
    copy->GetTransform().SetLocalScale(Vector3{0.0f});
    Cloud& cloud = *copy->GetComponent<Cloud>();
    cloud.isCloudFog = true;  // a stale mark must not survive the trip back
    const float target = cloud.TargetScale();
    EXPECT_GE(target, Cloud::SIZE_RANDOM_MIN);
    EXPECT_LE(target, Cloud::SIZE_RANDOM_MAX);

    // The checks fall at 0.5, 2.0, 3.5 and 4.5 s of the 4 s life: halfway through growing, at full
    // size, halfway through shrinking, and after the end. At 2.0 s a rise of 10 units per second
    // from y = 0 gives 20.
    StepSeconds(0.5);
    EXPECT_NEAR(Scale(cloud), target * 0.5f, target * 0.05f);
    StepSeconds(1.5);
    EXPECT_NEAR(Scale(cloud), target, target * 0.03f) << "lingering at full size";
    EXPECT_NEAR(copy->GetTransform().Position().y, 20.0f, 0.3f) << "rising at 10 units per second";
    StepSeconds(1.5);
    EXPECT_NEAR(Scale(cloud), target * 0.5f, target * 0.1f) << "shrinking";
    StepSeconds(1.0);
    EXPECT_FALSE(copy->ActiveSelf()) << "back in the pool";
    EXPECT_GE(Scale(cloud), 0.0f) << "the shrink stops at nothing";
    EXPECT_FALSE(cloud.isCloudFog);
    // Exactly one entry shows that the cloud was handed back, and not twice.
    EXPECT_EQ(Clouds()->Destroyed.Count(), 1u);
}

TEST_F(CloudTest, AFogCloudWaitsItsPhasesDelayOnTheVerticalThroughTheOriginAndGrowsHalfAsBigAgain) {
    // The copy is taken from the pool at once and only woken after the delay, which is why it can
    // be looked up before any step.
    spawner->FogCloud(Phase(3.0f));
    Cloud* cloud = FirstAlive();
    ASSERT_NE(cloud, nullptr);
    const Vector3 start = cloud->Owner().GetTransform().Position();
    EXPECT_FLOAT_EQ(start.x, 0.0f);
    EXPECT_FLOAT_EQ(start.y, -100.0f) << "the spawn point's height";
    EXPECT_FLOAT_EQ(start.z, 0.0f);
    // 2.9 s stops just short of the 3 s delay, and the 0.2 s below goes just past it.
    StepSeconds(2.9);
    EXPECT_FALSE(cloud->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(cloud->Owner().GetTransform().Position().y, -100.0f) << "waiting, not rising";
    StepSeconds(0.2);
    ASSERT_TRUE(cloud->Owner().ActiveSelf());
    EXPECT_TRUE(cloud->isCloudFog);
    EXPECT_GE(cloud->TargetScale(), Cloud::SIZE_RANDOM_MIN * 1.5f);
    EXPECT_LE(cloud->TargetScale(), Cloud::SIZE_RANDOM_MAX * 1.5f);
    // By now 7.6 s have passed, more than the 3 s delay and the 4 s life together.
    StepSeconds(4.5);
    EXPECT_FALSE(cloud->Owner().ActiveSelf());
    EXPECT_FALSE(cloud->isCloudFog) << "its next use is an ordinary cloud";
}

TEST_F(CloudTest, AFogCloudStillWaitingWhenItsSpawnerGoesAwayIsHandedBackToThePool) {
    spawner->FogCloud(Phase(3.0f));
    Cloud* cloud = FirstAlive();
    ASSERT_NE(cloud, nullptr);
    StepSeconds(1.0);
    // No step follows before the checks: switching the spawner off has to return the copy and
    // clear its mark right away.
    spawner->Owner().SetActive(false);  // the level unloads; the pool lives on
    EXPECT_EQ(pool.CopiesInUse(), 0);
    EXPECT_EQ(Clouds()->Destroyed.Count(), 1u);
    EXPECT_FALSE(cloud->isCloudFog);
    // With the second before, this makes 4 s, so a 3 s delay that was still running would have
    // woken the cloud by now.
    StepSeconds(3.0);
    EXPECT_FALSE(cloud->Owner().ActiveSelf()) << "the stopped delay never wakes it";
}

TEST_F(CloudTest, OnlyAFogCloudWithAPhaseReactsToThePlayerAndFadesStandsStillThenMovesOn) {
    SceneObject& player = world.CreateObject("Player");
    player.SetTag(Cloud::PLAYER_TAG);
    // The player waits 500 units up, out of reach of both clouds, and is then moved onto each in
    // turn by setting its position.
    player.GetTransform().SetPosition({0.0f, 500.0f, 0.0f});
    player.AddComponent<Rigidbody>().SetKinematic(true);
    player.AddComponent<SphereCollider>(0.5f);

    // 30 units to the side keeps this cloud clear of the fog cloud, which rises at x = 0, so the
    // player touches one at a time.
    SceneObject* ordinary =
        pool.Create(*cloudTemplate, {30.0f, 0.0f, 0.0f}, Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    spawner->FogCloud(Phase(0.0f));
    StepSeconds(0.1);
    Cloud* fog = nullptr;
    // Both copies are in the same Alive list, so the fog cloud is the one that isn't the copy made
    // above.
    for (const auto& copy : Clouds()->Alive)
        if (copy.Get() != ordinary) fog = copy->GetComponent<Cloud>();
    ASSERT_NE(fog, nullptr);
    ASSERT_TRUE(fog->Owner().ActiveSelf());

    player.GetTransform().SetPosition(ordinary->GetTransform().Position());
    StepSeconds(0.1);
    // A cloud that reacts switches its collider off, so a collider still on means the touch was
    // ignored.
    EXPECT_TRUE(ordinary->GetComponent<SphereCollider>()->Enabled())
        << "an ordinary cloud ignores the player";
    EXPECT_FALSE(ordinary->GetComponent<Cloud>()->IsFogging());

    player.GetTransform().SetPosition(fog->Owner().GetTransform().Position());
    StepSeconds(0.1);
    EXPECT_FALSE(fog->Owner().GetComponent<SphereCollider>()->Enabled()) << "touched once";
    EXPECT_TRUE(fog->IsFogging());
    // The fade is over 0.625 s after the touch, and this reaches about 0.8 s.
    StepSeconds(0.7);  // 0.125 s, then a 0.5 s fade
    EXPECT_FALSE(fog->canMove);
    EXPECT_FALSE(fog->_visual->ActiveSelf());
    // Read only once the cloud has stopped, so that its rise before and during the touch doesn't
    // count.
    const float height = fog->Owner().GetTransform().Position().y;
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(fog->Owner().GetTransform().Position().y, height) << "standing still in the fog";
    // About 3 s after the touch the 2 s of fog are over, while the cloud is only 3.2 s into its 4
    // s life and has not gone back to the pool.
    StepSeconds(1.2);
    EXPECT_TRUE(fog->canMove);
}

// With the level run in a fog phase that doubles the clouds and makes them 1.5 times as
// big, they come every 0.5 to 1 s; a player touching the fog cloud asks for the fog once.
class CloudInFogTest : public CloudTest {
protected:
    CloudInFogTest() {
        run = &world.CreateObject("Level").AddComponent<LevelInfo>();
        phase = Phase(0.0f);
        phase->SetCloudsNumberMultiplier(2.0f);
        phase->SetCloudsSizeMultiplier(1.5f);
        // Replaces the 2 s from Phase, so that the fog outlasts the 3.5 s in which clouds are
        // counted.
        phase->SetFogDurationTime(6.0f);
    }

    SceneObject& MakePlayer() {
        SceneObject& player = world.CreateObject("Player");
        player.SetTag(Cloud::PLAYER_TAG);
        player.GetTransform().SetPosition({0.0f, 500.0f, 0.0f});
        player.AddComponent<Rigidbody>().SetKinematic(true);
        player.AddComponent<SphereCollider>(0.5f);
        return player;
    }

    LevelInfo* run = nullptr;
    std::shared_ptr<FogPhase> phase;
};

TEST_F(CloudInFogTest, TouchingTheFogCloudStartsTheFogEffectOnceAndInFogCloudsComeTwiceAsOftenAndBigger) {
    SceneObject& player = MakePlayer();
    spawner->FogCloud(phase);
    StepSeconds(0.1);
    Cloud* fog = FirstAlive();
    ASSERT_NE(fog, nullptr);
    EXPECT_FALSE(run->IsFogEffectRunning());
    player.GetTransform().SetPosition(fog->Owner().GetTransform().Position());
    StepSeconds(0.1);
    ASSERT_TRUE(run->IsFogEffectRunning());
    EXPECT_TRUE(run->IsInFog());
    // Comparing shared pointers compares addresses: the level must hold this very phase, not an
    // equal one.
    EXPECT_EQ(run->FogPhase(), phase);
    // Leaving and coming back does not ask again: the cloud's collider is off.
    player.GetTransform().SetPosition({0.0f, 500.0f, 0.0f});
    StepSeconds(0.1);
    player.GetTransform().SetPosition(fog->Owner().GetTransform().Position());
    StepSeconds(0.1);
    EXPECT_FALSE(fog->Owner().GetComponent<SphereCollider>()->Enabled());

    spawner->Play();
    std::vector<double> made;
    // Starts from the current count because the fog cloud is already in use.
    int inUse = pool.CopiesInUse();
    // About 0.4 s have passed since the fog cloud was made, so the window closes at 3.9 s, before
    // its 4 s life ends. No copy goes back meanwhile, and each new cloud shows as a rise in the
    // count.
    const double until = Now() + 3.5;
    while (Now() < until && run->IsInFog()) {
        StepSeconds(FRAME);
        if (pool.CopiesInUse() > inUse) {
            made.push_back(Now());
            inUse = pool.CopiesInUse();
            // Relies on the pool adding new copies at the end of Alive.
            Cloud* newest = Clouds()->Alive.back()->GetComponent<Cloud>();
            EXPECT_GE(newest->TargetScale(), Cloud::SIZE_RANDOM_MIN * 1.5f);
            EXPECT_LE(newest->TargetScale(), Cloud::SIZE_RANDOM_MAX * 1.5f);
        }
    }
    ASSERT_GE(made.size(), 3u);
    for (size_t i = 1; i < made.size(); ++i) {
        EXPECT_GE(made[i] - made[i - 1], 0.5 - FRAME);
        EXPECT_LE(made[i] - made[i - 1], 1.0 + FRAME);
    }

    // Its life ends while it stands in the fog; handed out again it starts over.
    spawner->Stop();
    // This takes the fog cloud to about 4.9 s, past its life but still within the 6 s of fog, so
    // it returns to the pool with canMove false.
    StepSeconds(1.0);
    ASSERT_FALSE(fog->Owner().ActiveSelf());
    EXPECT_FALSE(fog->canMove);
    SceneObject* again = nullptr;
    // Other copies may be handed out first, so the pool is asked until this one comes up; the
    // limit of 50 turns a copy that never returns into a failure instead of an endless loop.
    for (int i = 0; i < 50 && again != &fog->Owner(); ++i) again = pool.Create(*cloudTemplate);
    ASSERT_EQ(again, &fog->Owner());
    // No step lies between Create and these checks, so the reset has to happen as the copy is
    // handed out.
    EXPECT_TRUE(fog->canMove);
    EXPECT_TRUE(fog->Owner().GetComponent<SphereCollider>()->Enabled());
    EXPECT_TRUE(fog->_visual->ActiveSelf());
    EXPECT_FALSE(fog->isCloudFog);
    const Material* shown = fog->_visual->GetComponent<MeshRenderer>()->ActiveMaterial();
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->GetColor(Cloud::BASE_COLOR).a, 1.0f) << "the faded copy is dropped";
}

}  // namespace
