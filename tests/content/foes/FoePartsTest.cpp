// The foes in a level: a wave of three drops, homes in, dies to damage and goes back to
// the pool; a fall phase raises planes under a warning; the rig fills its parts.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "LogCapture.h"
#include "content/foes/EnemyTemplates.h"
#include "content/foes/PassingPlaneLauncher.h"
#include "content/foes/PlaneTemplates.h"
#include "game/FreeFallObstacle.h"
#include "game/FreeFallingPhase.h"
#include "game/ShootPhase.h"
#include "game/WarningCanvas.h"
#include "player/HealthBar.h"
#include "player/Hitbox.h"
#include "tests/content/foes/FoeFixture.h"
#include "world/CorpseShower.h"
#include "world/EnemiesJettison.h"
#include "world/Enemy.h"
#include "world/ObstaclePlane.h"
#include "world/ObstacleSpawner.h"

using namespace engine;
using freefall::Enemy;
using freefall::HitData;

namespace {

// Plays waves, fall phases, passing planes and corpse showers on the foes' parts alone. The tests
// follow each foe twice: through the lists of the part that spawned it, and through the pool's
// counts for its template, which show whether the copy was really handed back.
class FoePartsTest : public foes_test::FoeFixture {
protected:
    // Built after the base class members, which BuildParts needs: the world, the player, the
    // applied layers and the templates.
    freefall::LevelParts parts = BuildParts();

    // One enemy of each type, so that the names of the dropped copies show whether the types were
    // respected.
    static std::shared_ptr<freefall::ShootPhase> Wave() {
        using Type = freefall::EEnemyType;
        auto phase = std::make_shared<freefall::ShootPhase>();
        std::vector<freefall::ShootPhase::ShootPhaseElement> elements(3);
        elements[0].EnemyType = Type::TypeA;
        elements[1].EnemyType = Type::TypeB;
        elements[2].EnemyType = Type::TypeC;
        phase->SetElements(elements);
        phase->Duration = 15.0f;
        return phase;
    }

    // Two planes on opposite sides, the jet at x = 3 and the military one at x = -3, each with a
    // delay of one second. The order matters, as the test expects the jet first.
    static std::shared_ptr<freefall::FreeFallingPhase> Fall() {
        using Type = freefall::FreeFallingPhase::FreeFallingPhaseElement::EObstacleType;
        std::vector<freefall::FreeFallingPhase::FreeFallingPhaseElement> elements(2);
        const std::pair<Type, float> planes[] = {{Type::Jet, 3.0f}, {Type::Military, -3.0f}};
        for (size_t i = 0; i < 2; ++i) {
            auto obstacle = std::make_shared<freefall::FreeFallObstacle>();
            obstacle->SetType(planes[i].first);
            obstacle->SetPosition({planes[i].second, 0.0f, 0.0f});
            elements[i]._freeFallObstacle = obstacle;
            elements[i].Delay = 1.0f;
        }
        auto phase = std::make_shared<freefall::FreeFallingPhase>();
        phase->SetElements(elements);
        phase->Duration = 10.0f;
        return phase;
    }

    // Counts copies the pool has not got back yet, which includes corpses still lying about. A
    // template that was never pooled adds nothing.
    size_t EnemiesAlive() const {
        size_t alive = 0;
        for (const Ref<SceneObject>& original : templates.enemies) alive += Alive(original);
        return alive;
    }
};

TEST_F(FoePartsTest, TheFoesFillTheirPartsUnderTheLevelRoot) {
    ASSERT_NE(parts.jettison, nullptr);
    ASSERT_NE(parts.obstacles, nullptr);
    ASSERT_NE(parts.warning, nullptr);
    // The list needs its element type spelled out because the three parts are pointers to
    // different classes.
    for (const Component* part :
         std::initializer_list<const Component*>{parts.jettison, parts.obstacles, parts.warning})
        EXPECT_TRUE(part->Owner().IsChildOf(*parts.root)) << part->Owner().Name();
    ASSERT_EQ(parts.jettison->_enemyTemplates.size(), 3u);
    EXPECT_TRUE(parts.jettison->_plane->IsChildOf(*parts.root));
    EXPECT_EQ(parts.obstacles->_planeTemplates.size(), 3u);
    // The wave crosses overhead.
    EXPECT_GT(parts.jettison->SpawnStartPoint().y, player.GetTransform().Position().y + 20.0f);
}

TEST_F(FoePartsTest, AWaveOfThreeDropsHomesInDiesToDamageAndGoesBackToThePool) {
    LogCapture log;
    parts.jettison->Play(Wave());
    StepSeconds(4.5);
    ASSERT_EQ(parts.jettison->CurrentEnemies().size(), 3u);
    // Copies are recognised by the first six letters of their names, whatever follows them. As a
    // set it ignores the drop order, while a repeated look would leave fewer than three entries.
    std::set<std::string> looks;
    std::vector<float> distances;
    for (const Ref<Enemy>& enemy : parts.jettison->CurrentEnemies()) {
        looks.insert(enemy->Owner().Name().substr(0, 6));
        // Kept by list position and compared a second later with the same positions, so the list
        // must keep its order meanwhile.
        distances.push_back(Distance(enemy->MidPosition(), player.MidPosition()));
    }
    EXPECT_EQ(looks, (std::set<std::string>{"EnemyA", "EnemyB", "EnemyC"}));
    StepSeconds(1.0);
    for (size_t i = 0; i < 3; ++i) {
        const Enemy& enemy = *parts.jettison->CurrentEnemies()[i];
        // Each enemy has to close in by more than two units during that one second; a mere drift
        // towards the player is not enough.
        EXPECT_LT(Distance(enemy.MidPosition(), player.MidPosition()), distances[i] - 2.0f) << "homing in";
    }

    // A body shot shows the bar; a head shot finishes the enemy.
    const std::vector<Ref<Enemy>> wave = parts.jettison->CurrentEnemies();
    // Walks a copy of the list, because a killed enemy leaves CurrentEnemies while the loop is
    // still running.
    for (const Ref<Enemy>& enemy : wave) {
        std::vector<freefall::Hitbox*> zones = enemy->Owner().GetComponentsInChildren<freefall::Hitbox>();
        freefall::Hitbox* body = nullptr;
        freefall::Hitbox* head = nullptr;
        // The conditional picks which pointer to assign. With several plain zones the last one
        // wins, which is fine since a body shot may land on any of them.
        for (freefall::Hitbox* zone : zones) (zone->_isCritical ? head : body) = zone;
        ASSERT_NE(body, nullptr);
        ASSERT_NE(head, nullptr);
        body->Hit(HitData(body->GetTransform().Position(), 40.0f, 30.0f));
        world.StepFixed(1);
        auto* bar = enemy->Owner()
                        .FindChild(freefall::EnemyTemplates::HEALTH_BAR)
                        ->GetComponent<freefall::HealthBar>();
        EXPECT_TRUE(bar->IsShowing());
        // 40 damage off a health of 100 leaves 60, so the bar heads for 0.6.
        EXPECT_FLOAT_EQ(bar->TargetValue(), 0.6f);
        // The same 40 damage must now take the remaining 60 health, so a critical zone has to
        // multiply it by at least 1.5.
        head->Hit(HitData(head->GetTransform().Position(), 40.0f, 30.0f));
        EXPECT_TRUE(enemy->IsDead());
    }
    EXPECT_EQ(level.Kills, 3);
    EXPECT_TRUE(parts.jettison->CurrentEnemies().empty());
    EXPECT_EQ(parts.jettison->CurrentCorpses().size(), 3u);
    // Dead enemies have left the wave's list but still count as alive in the pool until their
    // corpses are handed back.
    EXPECT_EQ(EnemiesAlive(), 3u);

    // Out of every camera's sight, corpses go back 5 + 3 seconds after their deaths.
    StepSeconds(7.5);
    EXPECT_EQ(EnemiesAlive(), 3u);
    // The two checks sit on either side of the eight second limit, at 7.5 s and at 8.5 s after the
    // deaths.
    StepSeconds(1.0);
    EXPECT_EQ(EnemiesAlive(), 0u);
    EXPECT_TRUE(parts.jettison->CurrentCorpses().empty());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(FoePartsTest, AFallPhaseRaisesPlanesUnderAWarningAndTakesThemBack) {
    parts.obstacles->SetSettings(Fall());
    parts.obstacles->Play(2.0f);
    // Just past the two seconds given to Play, and well before the second plane's extra delay has
    // run out, so exactly one plane is up.
    StepSeconds(2.1);
    ASSERT_EQ(parts.obstacles->CurrentPlanes().size(), 1u);
    const freefall::ObstaclePlane& jet = *parts.obstacles->CurrentPlanes()[0];
    EXPECT_TRUE(jet.Owner().Name().starts_with("Jet"));
    ASSERT_TRUE(jet._warningCanvas);
    EXPECT_TRUE(jet._warningCanvas->IsShowing()) << "its own marker";
    EXPECT_TRUE(parts.warning->IsShowing()) << "and the one on screen";
    StepSeconds(0.5);
    EXPECT_GT(parts.warning->Opacity(), 0.0f);
    EXPECT_GT(jet._scaleTransform->GetTransform().LocalScale().x, 0.0f) << "growing";

    StepSeconds(1.0);
    // 3.6 s after Play: the second plane has joined while the first has not left yet.
    ASSERT_EQ(parts.obstacles->CurrentPlanes().size(), 2u);
    EXPECT_TRUE(parts.obstacles->CurrentPlanes()[1]->Owner().Name().starts_with("Military"));

    // Both have grown, flown off and gone back; the warning with them.
    StepSeconds(4.0);
    EXPECT_TRUE(parts.obstacles->CurrentPlanes().empty());
    // The empty list above says the spawner let go of the planes; these counts say the pool
    // received them.
    EXPECT_EQ(Alive(templates.jet), 0u);
    EXPECT_EQ(Alive(templates.propPlane), 0u);
    EXPECT_FALSE(parts.warning->IsShowing());
}

TEST_F(FoePartsTest, PassingPlanesCrossNowAndThenAndTheCorpseShowerRainsTheKillsAtTheEnd) {
    auto* launcher = parts.root->GetComponentInChildren<freefall::PassingPlaneLauncher>();
    ASSERT_NE(launcher, nullptr);
    // Longer than the longest gap of 16 seconds, so at least one launch falls inside it whatever
    // the random interval.
    StepSeconds(17.0);
    EXPECT_GE(launcher->Launched(), 1) << "one every 9 to 16 seconds";

    SceneObject* plane = launcher->Launch();
    ASSERT_NE(plane, nullptr);
    StepSeconds(0.1);
    const Vector3 start = plane->GetTransform().Position();
    EXPECT_LT(start.y, player.GetTransform().Position().y - 20.0f) << "below the player";
    StepSeconds(5.0);
    EXPECT_GT(Distance(plane->GetTransform().Position(), start), 30.0f);
    // Brings the crossing to 10.2 seconds in total. The pointer can still be read afterwards
    // because a pooled copy is switched off, not destroyed.
    StepSeconds(5.1);
    EXPECT_FALSE(plane->ActiveSelf()) << "back in the pool after its crossing";

    auto* shower = parts.root->GetComponentInChildren<freefall::CorpseShower>();
    ASSERT_NE(shower, nullptr);
    shower->PlayWithCount(4);
    StepSeconds(2.0);
    EXPECT_FALSE(shower->IsPlaying());
    size_t corpses = 0;
    for (const Ref<SceneObject>& corpse : templates.corpses) {
        // Adds the returned copies to the live ones, so a corpse that has already gone back still
        // counts towards the four. Templates the shower did not pick may have no pool at all.
        if (const freefall::Pool::PoolData* data = PoolOf(corpse))
            corpses += data->Alive.size() + data->Destroyed.Count();
    }
    EXPECT_EQ(corpses, 4u);
    StepSeconds(3.5);
    for (const Ref<SceneObject>& corpse : templates.corpses)
        EXPECT_EQ(Alive(corpse), 0u) << "back in the pool";
}

}  // namespace
