#pragma once
// One wave of enemies per shoot phase: a transport plane crosses the sky on a path
// turned by a random angle, shrinking into the distance, and drops one enemy per element
// of the phase, evenly spaced along a stretch of its path. Dead enemies stay as corpses
// until the level run clears them; the wave counts as cleared only when every drop has
// been made and every dropped enemy is dead.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "game/ShootPhase.h"
#include "world/EnemyType.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class Enemy;
class Pool;

class EnemiesJettison : public engine::Component {
public:
    static constexpr float PLANE_DELAY = 1.0f;     // seconds before the plane sets off
    static constexpr float PLANE_DURATION = 3.0f;  // seconds of flight
    static constexpr float PLANE_START_SCALE = 1.0f;
    static constexpr float OFFSET_SIZE = 1.0f;
    static constexpr float ROLL_ANGLE_MAX = 120.0f;  // degrees either way

    EnemiesJettison() = default;
    // Copies authored fields only: no wave, no enemies.
    EnemiesJettison(const EnemiesJettison& other);

    // Authored.
    engine::Ref<engine::SceneObject> _mid;  // pivot of the whole rig
    engine::Ref<engine::SceneObject> _start;
    engine::Ref<engine::SceneObject> _end;
    engine::Ref<engine::SceneObject> _spawnStart;
    engine::Ref<engine::SceneObject> _spawnEnd;
    engine::Ref<engine::SceneObject> _plane;
    float _spawnEnemyAltitudeOffset = 10.0f;
    // Indexed by EEnemyType.
    std::vector<engine::Ref<engine::SceneObject>> _enemyTemplates;

    // Restarts the wave with `phase`; earlier enemies and corpses stay listed.
    void Play(std::shared_ptr<ShootPhase> phase);
    // Drops the phase's next enemy near `point`. Nothing without a phase.
    void SpawnNextEnemy(const engine::Vector3& point);
    // Subscribed to each dropped enemy's OnDeath.
    void RemoveEnemy(Enemy& enemy);
    // Subscribed to each corpse's OnDestruction.
    void RemoveCorpse(Enemy& enemy);
    // Hands every corpse back to the pool; living enemies stay.
    void RemoveAllCorpses();
    // Turns the rig about the vertical by up to ROLL_ANGLE_MAX either way.
    void RollRotation();

    engine::Vector3 StartPoint() const;
    engine::Vector3 EndPoint() const;
    engine::Vector3 SpawnStartPoint() const;
    engine::Vector3 SpawnEndPoint() const;
    // The drop points of a wave of `count` enemies along the stretch, in order.
    static void DropPoints(const engine::Vector3& from, const engine::Vector3& to, int count,
                           std::vector<engine::Vector3>& points);

    const std::shared_ptr<ShootPhase>& Phase() const { return _phase; }
    const std::vector<engine::Ref<Enemy>>& CurrentEnemies() const { return _currentEnemies; }
    const std::vector<engine::Ref<Enemy>>& CurrentCorpses() const { return _currentCorpses; }
    bool IsPlaying() const { return _waver.IsRunning(); }
    // Drops still to come in the running wave.
    int PendingDrops() const { return _pendingDrops; }

    // The transport plane sets off across the sky (once per wave with enemies).
    engine::Event<> OnPlaneDeparture;
    // One of the wave's dropped enemies died.
    engine::Event<Enemy&> OnEnemyDeath;

protected:
    // Ends the wave and hands its enemies, living and dead, back to the pool: the pool may
    // outlive this level (one in the boot scene does), and they must not go on into the
    // next attempt.
    void OnDisable() override;

private:
    engine::Task Waving();
    // Asks the level run to move on once nothing of the wave is left alive or to come.
    void SwitchIfCleared();
    engine::SceneObject* TemplateFor(EEnemyType type) const;
    Pool* GetPool();

    engine::Ref<Pool> m_pool;
    engine::TaskHandle _waver;
    std::shared_ptr<ShootPhase> _phase;
    std::vector<engine::Ref<Enemy>> _currentEnemies;
    std::vector<engine::Ref<Enemy>> _currentCorpses;
    std::vector<engine::Vector3> _dropPoints;
    int _pendingDrops = 0;
};

}  // namespace freefall
