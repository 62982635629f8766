/*
 * Spreads a wave along the visible part of a moving object's path. Play clears the old
 * measurements and starts Spawning, which waits for IsVisibleOnCamera to fill
 * spawningPositionPoints, then uses up those points from the front as the object reaches them.
 * Each one starts a separate SpawnEnemy task, so delayed drops overlap while the object flies on.
 * Enemies move from CurrentEnemies to CurrentCorpses on death and leave that list on destruction;
 * the last living one may switch the level's phase.
 */
#include "world/EnemySpawnerFromPlane.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"
#include "world/Enemy.h"
#include "world/EnemyLists.h"

namespace freefall {

namespace {

// Both edges count as inside: a viewport point at x 0.5 is seen with y 0.2 but not with y 0.1.
bool InSeenBand(const engine::Vector3& viewport) {
    return viewport.y >= EnemySpawnerFromPlane::VISIBLE_MIN_Y && viewport.y <= 1.0f && viewport.x >= 0.0f &&
           viewport.x <= 1.0f;
}

// An exact comparison is enough, since Play stores the zero vector itself rather than a computed
// value.
bool IsSet(const engine::Vector3& point) {
    return point != engine::Vec3::Zero;
}

}  // namespace

EnemySpawnerFromPlane::EnemySpawnerFromPlane(const EnemySpawnerFromPlane& other)
    : engine::Component(other),
      _shootPhase(other._shootPhase),
      _enemyTemplates(other._enemyTemplates),
      _spawnPoints(other._spawnPoints),
      _renderer(other._renderer) {}

// The stored positions must be cleared before Spawning starts: with firstVisiblePosition still
// set, IsVisibleOnCamera would report the object as seen without laying out new drop points.
void EnemySpawnerFromPlane::Play() {
    firstVisiblePosition = engine::Vec3::Zero;
    lastVisiblePosition = engine::Vec3::Zero;
    calculatedLastPosition = engine::Vec3::Zero;
    UseOwnObjectWhereUnset(Owner(), _spawnPoints, _renderer);
    StopTask(_spawner);
    _spawner = StartTask(Spawning());
}

// Ends only the walk along the points. SpawnEnemy tasks already waiting run on, so their enemies
// still appear.
void EnemySpawnerFromPlane::Stop() {
    if (!_isPlaying) return;
    _isPlaying = false;
    StopTask(_spawner);
}

engine::Task EnemySpawnerFromPlane::Spawning() {
    _isPlaying = true;
    int index = 0;
    for (const engine::Ref<Enemy>& enemy : CurrentEnemies) {
        if (enemy) enemy->Resume();
    }
    while (!IsVisibleOnCamera()) co_await engine::NextPhysicsStep();
    while (_isPlaying) {
        // Only the front point is tested, so drops happen in path order and at most one per
        // physics step. The distance is squared, but at 1.0 the limit is one world unit either
        // way.
        if (!spawningPositionPoints.empty() &&
            engine::SqrMagnitude(GetTransform().Position() - spawningPositionPoints.front()) <= 1.0f) {
            const ShootPhase::ShootPhaseElement* element =
                _shootPhase ? _shootPhase->GetElement(index) : nullptr;
            if (element == nullptr) break;
            const auto typeIndex = static_cast<size_t>(element->EnemyType);
            // An index outside the list gives an empty reference, which SpawnEnemy reports after
            // its delay; the element and its point are used up all the same.
            const engine::Ref<engine::SceneObject> enemyTemplate = typeIndex < _enemyTemplates.size()
                                                                       ? _enemyTemplates[typeIndex]
                                                                       : engine::Ref<engine::SceneObject>();
            engine::Random& random = engine::Random::Shared();
            const engine::SceneObject* point =
                _spawnPoints[static_cast<size_t>(random.Range(0, static_cast<int>(_spawnPoints.size())))]
                    .Get();
            // The place is fixed now, not after the delay, so the enemy appears where the spawn
            // point was as the object passed.
            const engine::Vector3 position =
                point != nullptr ? point->GetTransform().Position() : GetTransform().Position();
            const engine::Quaternion rotation =
                engine::AngleAxis(random.Range(0.0f, 360.0f), engine::Vec3::Up);
            // Later elements wait longer, in proportion to their index. With Delay 2 and index 3,
            // earliest is 6, the roll falls between 6 and 7, and the wait is 4.5 to 5.25 seconds.
            const float earliest = element->Delay * static_cast<float>(index);
            const float delay = random.Range(earliest, earliest + 1.0f) * 0.75f;
            StartTask(SpawnEnemy(delay, enemyTemplate, position, rotation));
            ++index;
            spawningPositionPoints.erase(spawningPositionPoints.begin());
            if (index >= _shootPhase->nbrElements() || spawningPositionPoints.empty()) _isPlaying = false;
        }
        if (!_isPlaying) break;
        co_await engine::NextPhysicsStep();
    }
    _isPlaying = false;
}

bool EnemySpawnerFromPlane::IsVisibleOnCamera() {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return false;
    const engine::Vector3 position = GetTransform().Position();
    const engine::Vector3 viewport = camera->WorldToViewportPoint(position);
    if (!InSeenBand(viewport)) {
        // Once the exit has been recorded it is kept; later calls out of view leave it alone.
        if (IsSet(lastVisiblePosition)) return false;
        if (IsSet(firstVisiblePosition)) lastVisiblePosition = position;
        return false;
    }
    if (IsSet(firstVisiblePosition)) return true;

    firstVisiblePosition = position;
    // March along the pass in screen steps of one unit to where it leaves the seen band.
    const engine::Vector3 step = camera->WorldToViewportPoint(position + GetTransform().Forward()) - viewport;
    engine::Vector3 last = viewport;
    // Keeps the last point still inside the band. From x 0.25 with a step of 0.25 in x and none in
    // y, it passes 0.5 and 0.75, stops at 1.0 because 1.25 is outside, and 1.0 is turned back into
    // a world point.
    for (int i = 0; i < MAX_VISIBILITY_STEPS; ++i) {
        const engine::Vector3 next = last + step;
        if (!InSeenBand(next)) break;
        last = next;
    }
    calculatedLastPosition = camera->ViewportToWorldPoint(last);
    spawningPositionPoints.clear();
    const int count = _shootPhase ? _shootPhase->nbrElements() : 0;
    // Dividing by count + 1 keeps drops off both ends of the stretch: three elements land at 0.25,
    // 0.5 and 0.75 of the way. A missing or empty phase gives no points.
    for (int i = 1; i <= count; ++i) {
        spawningPositionPoints.push_back(
            engine::LerpUnclamped(firstVisiblePosition, calculatedLastPosition,
                                  static_cast<float>(i) / static_cast<float>(count + 1)));
    }
    return true;
}

// The parameters are taken by value because the coroutine outlives the block in Spawning that
// holds the originals; references would dangle after the first wait.
engine::Task EnemySpawnerFromPlane::SpawnEnemy(float delay, engine::Ref<engine::SceneObject> enemyTemplate,
                                               engine::Vector3 position, engine::Quaternion rotation) {
    co_await engine::Wait(delay);
    if (!enemyTemplate) {
        engine::Log::Error("EnemySpawnerFromPlane '{0}': no enemy template for the element; skipped",
                           Owner().Name());
        co_return;
    }
    Pool* pool = GetPool();
    if (pool == nullptr) {
        engine::Log::Error("EnemySpawnerFromPlane '{0}': no pool to make enemies from; skipped",
                           Owner().Name());
        co_return;
    }
    engine::SceneObject* copy = pool->Create(*enemyTemplate, position, rotation);
    Enemy* enemy = copy != nullptr ? copy->GetComponent<Enemy>() : nullptr;
    if (enemy == nullptr) {
        engine::Log::Error("EnemySpawnerFromPlane '{0}': template '{1}' has no Enemy; skipped",
                           Owner().Name(), enemyTemplate->Name());
        co_return;
    }
    CurrentEnemies.emplace_back(enemy);
    enemy->OnDeath.Add(this, &EnemySpawnerFromPlane::RemoveEnemy);
}

// A corpse stays tracked until it is destroyed but does not hold the level back, as only
// CurrentEnemies is checked.
void EnemySpawnerFromPlane::RemoveEnemy(Enemy& enemy) {
    enemy.OnDeath.Remove(this, &EnemySpawnerFromPlane::RemoveEnemy);
    EraseEnemy(CurrentEnemies, enemy);
    CurrentCorpses.emplace_back(&enemy);
    enemy.OnDestruction.Add(this, &EnemySpawnerFromPlane::RemoveCorpse);
    if (!CurrentEnemies.empty()) return;
    LevelInfo* level = LevelInfo::Instance();
    if (level != nullptr && level->SwitchOnAllEnemiesDied()) level->SwitchNextPhase();
}

void EnemySpawnerFromPlane::RemoveCorpse(Enemy& enemy) {
    enemy.OnDestruction.Remove(this, &EnemySpawnerFromPlane::RemoveCorpse);
    EraseEnemy(CurrentCorpses, enemy);
}

void EnemySpawnerFromPlane::OnDisable() {
    // Unlike Stop, this also ends the drops still waiting out their delay, so no enemy is made for
    // a disabled spawner.
    StopAllTasks();
    _spawner.Reset();
    _isPlaying = false;
}

Pool* EnemySpawnerFromPlane::GetPool() {
    if (!m_pool) m_pool = Pool::Instance();
    return m_pool.Get();
}

}  // namespace freefall
