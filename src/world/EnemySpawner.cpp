/*
 * Runs a wave as a coroutine: Play starts Spawning, which asks for one physics step after another
 * until the renderer is on screen, then makes an enemy and waits out that element's delay before
 * the next. MakeEnemy takes copies from the pool, lists them in CurrentEnemies and subscribes to
 * their deaths. RemoveEnemy takes them off the list again and, once it is empty, may move the
 * level to its next phase. Stop and OnDisable end the task but leave the listed enemies and their
 * subscriptions alone.
 */
#include "world/EnemySpawner.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"
#include "world/Enemy.h"
#include "world/EnemyLists.h"

namespace freefall {

// CurrentEnemies starts empty in the copy, because those enemies report their deaths to the source
// spawner and the copy would never strike them off.
EnemySpawner::EnemySpawner(const EnemySpawner& other)
    : engine::Component(other),
      _shootingPhase(other._shootingPhase),
      _shootPhase(other._shootPhase),
      UsingOldPhase(other.UsingOldPhase),
      _enemyTemplates(other._enemyTemplates),
      _spawnPoints(other._spawnPoints),
      _renderer(other._renderer) {}

void EnemySpawner::Play() {
    UseOwnObjectWhereUnset(Owner(), _spawnPoints, _renderer);
    // A second Play replaces the running task, so two loops never feed the same list; the new one
    // walks _shootPhase from its first element again.
    StopTask(_spawner);
    _spawner = StartTask(Spawning());
}

void EnemySpawner::Stop() {
    if (!_isPlaying) return;
    _isPlaying = false;
    StopTask(_spawner);
}

engine::Task EnemySpawner::Spawning() {
    _isPlaying = true;
    int index = 0;
    // Enemies still listed from an earlier run are resumed before new ones join them.
    for (const engine::Ref<Enemy>& enemy : CurrentEnemies) {
        if (enemy) enemy->Resume();
    }
    while (_isPlaying) {
        const engine::Renderer* gate = _renderer.Get();
        // A missing renderer counts as off screen: the loop keeps waiting instead of ending.
        if (gate == nullptr || !gate->IsVisible()) {
            co_await engine::NextPhysicsStep();
            continue;
        }
        if (UsingOldPhase) {
            const ShootingPhase::ShootPhaseElement* element =
                _shootingPhase ? _shootingPhase->NextElement() : nullptr;
            if (element == nullptr) break;
            const EEnemyType type = element->EnemyType;
            const float delay = element->RollDelay();
            MakeEnemy(type);
            co_await engine::Wait(delay);
        } else {
            if (!_shootPhase || index >= _shootPhase->nbrElements()) break;
            const ShootPhase::ShootPhaseElement* element = _shootPhase->GetElement(index);
            if (element == nullptr) break;
            const float delay = element->Delay;
            MakeEnemy(element->EnemyType);
            ++index;
            co_await engine::Wait(delay);
            // The last element's delay is waited out too, so IsPlaying stays true until it is
            // over. With three elements, index becomes 3 right after the third enemy, yet the flag
            // drops only after its wait.
            if (index >= _shootPhase->nbrElements()) _isPlaying = false;
        }
    }
    // A record that ran out ends the spawning as a Stop would.
    _isPlaying = false;
}

// A failure here costs one enemy, not the wave: it is logged, and Spawning still waits the delay
// and goes on.
void EnemySpawner::MakeEnemy(EEnemyType type) {
    // A negative type turns into a huge unsigned index, so the single size check below rejects it
    // as well.
    const auto typeIndex = static_cast<size_t>(type);
    engine::SceneObject* enemyTemplate =
        typeIndex < _enemyTemplates.size() ? _enemyTemplates[typeIndex].Get() : nullptr;
    if (enemyTemplate == nullptr) {
        engine::Log::Error("EnemySpawner '{0}': no enemy template for type {1}; skipped", Owner().Name(),
                           static_cast<int>(type));
        return;
    }
    Pool* pool = GetPool();
    if (pool == nullptr || _spawnPoints.empty()) {
        engine::Log::Error("EnemySpawner '{0}': no pool or spawn point to make enemies; skipped",
                           Owner().Name());
        return;
    }
    engine::Random& random = engine::Random::Shared();
    const engine::SceneObject* point =
        _spawnPoints[static_cast<size_t>(random.Range(0, static_cast<int>(_spawnPoints.size())))].Get();
    const engine::Vector3 position =
        point != nullptr ? point->GetTransform().Position() : GetTransform().Position();
    const engine::Quaternion rotation = engine::AngleAxis(random.Range(0.0f, 360.0f), engine::Vec3::Up);
    engine::SceneObject* copy = pool->Create(*enemyTemplate, position, rotation);
    Enemy* enemy = copy != nullptr ? copy->GetComponent<Enemy>() : nullptr;
    if (enemy == nullptr) {
        engine::Log::Error("EnemySpawner '{0}': template '{1}' has no Enemy; skipped", Owner().Name(),
                           enemyTemplate->Name());
        return;
    }
    CurrentEnemies.emplace_back(enemy);
    enemy->OnDeath.Add(this, &EnemySpawner::RemoveEnemy);
}

void EnemySpawner::RemoveEnemy(Enemy& enemy) {
    // The copy goes back to the pool for reuse: its next life must not report to this spawner.
    enemy.OnDeath.Remove(this, &EnemySpawner::RemoveEnemy);
    const auto found = std::find_if(CurrentEnemies.begin(), CurrentEnemies.end(),
                                    [&](const engine::Ref<Enemy>& e) { return e.Get() == &enemy; });
    if (found != CurrentEnemies.end()) CurrentEnemies.erase(found);
    // Only the death that empties the list gets past here; elements still to come are not
    // considered.
    if (!CurrentEnemies.empty()) return;
    LevelInfo* level = LevelInfo::Instance();
    if (level != nullptr && level->SwitchOnAllEnemiesDied()) level->SwitchNextPhase();
}

void EnemySpawner::OnDisable() {
    StopTask(_spawner);
    _isPlaying = false;
}

Pool* EnemySpawner::GetPool() {
    if (!m_pool) m_pool = Pool::Instance();
    return m_pool.Get();
}

}  // namespace freefall
