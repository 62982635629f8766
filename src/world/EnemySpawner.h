#pragma once
// An older wave controller for scene events: while its renderer is on screen it makes
// enemies at fixed spawn points, walking a shoot phase (or the older record) element by
// element. The level run does not use it.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "game/ShootPhase.h"
#include "game/ShootingPhase.h"
#include "world/EnemyType.h"

namespace engine {
class Renderer;
class SceneObject;
}  // namespace engine

namespace freefall {

class Enemy;
class Pool;

class EnemySpawner : public engine::Component {
public:
    using EEnemyType = freefall::EEnemyType;

    EnemySpawner() = default;
    // Copies authored fields only.
    EnemySpawner(const EnemySpawner& other);

    // Authored.
    std::shared_ptr<ShootingPhase> _shootingPhase;
    std::shared_ptr<ShootPhase> _shootPhase;
    // Read _shootingPhase instead of _shootPhase.
    bool UsingOldPhase = false;
    // Indexed by EEnemyType.
    std::vector<engine::Ref<engine::SceneObject>> _enemyTemplates;
    // Without any, the spawner's own object is the one spawn point.
    std::vector<engine::Ref<engine::SceneObject>> _spawnPoints;
    // Gates spawning by being on screen; without one, a mesh renderer is added.
    engine::Ref<engine::Renderer> _renderer;

    std::vector<engine::Ref<Enemy>> CurrentEnemies;

    void Play();
    void Stop();
    void SetSettings(std::shared_ptr<ShootPhase> phase) { _shootPhase = std::move(phase); }
    const std::shared_ptr<ShootingPhase>& Phase() const { return _shootingPhase; }
    // Subscribed to each made enemy's OnDeath.
    void RemoveEnemy(Enemy& enemy);
    bool IsPlaying() const { return _isPlaying; }

protected:
    void OnDisable() override;

private:
    engine::Task Spawning();
    void MakeEnemy(EEnemyType type);
    Pool* GetPool();

    engine::Ref<Pool> m_pool;
    engine::TaskHandle _spawner;
    bool _isPlaying = false;
};

}  // namespace freefall
