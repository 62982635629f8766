#pragma once
// An older wave controller riding a plane's pass: once the plane comes into the camera's
// view it works out where the pass leaves the view and drops the shoot phase's enemies
// along the seen stretch. Driven by PlanesSpawner.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "game/ShootPhase.h"
#include "world/EnemyType.h"

namespace engine {
class Renderer;
class SceneObject;
}  // namespace engine

namespace freefall {

class Enemy;
class Pool;

class EnemySpawnerFromPlane : public engine::Component {
public:
    // The seen band of the screen, in viewport fractions: the bottom fifth does not count.
    static constexpr float VISIBLE_MIN_Y = 0.2f;
    // Bound of the march towards the band's edge (a pass with no on-screen heading).
    static constexpr int MAX_VISIBILITY_STEPS = 10000;

    EnemySpawnerFromPlane() = default;
    // Copies authored fields only.
    EnemySpawnerFromPlane(const EnemySpawnerFromPlane& other);

    // Authored.
    std::shared_ptr<ShootPhase> _shootPhase;
    std::vector<engine::Ref<engine::SceneObject>> _enemyTemplates;  // indexed by EEnemyType
    std::vector<engine::Ref<engine::SceneObject>> _spawnPoints;
    engine::Ref<engine::Renderer> _renderer;

    std::vector<engine::Ref<Enemy>> CurrentEnemies;
    std::vector<engine::Ref<Enemy>> CurrentCorpses;
    // World points; the zero vector means unset.
    engine::Vector3 firstVisiblePosition{0.0f};
    engine::Vector3 lastVisiblePosition{0.0f};
    engine::Vector3 calculatedLastPosition{0.0f};
    std::vector<engine::Vector3> spawningPositionPoints;

    void Play();
    void Stop();
    void SetSettings(std::shared_ptr<ShootPhase> phase) { _shootPhase = std::move(phase); }
    // Whether the main camera sees the spawner; the first time, also lays out the drops.
    bool IsVisibleOnCamera();
    // Waits `delay` seconds, then makes the enemy and lists it.
    engine::Task SpawnEnemy(float delay, engine::Ref<engine::SceneObject> enemyTemplate,
                            engine::Vector3 position, engine::Quaternion rotation);
    void RemoveEnemy(Enemy& enemy);
    void RemoveCorpse(Enemy& enemy);
    bool IsPlaying() const { return _isPlaying; }

protected:
    void OnDisable() override;

private:
    engine::Task Spawning();
    Pool* GetPool();

    engine::Ref<Pool> m_pool;
    engine::TaskHandle _spawner;
    bool _isPlaying = false;
};

}  // namespace freefall
