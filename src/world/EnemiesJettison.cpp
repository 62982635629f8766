/*
 * Flies the plane, drops the enemies of one shoot phase and keeps track of them until they are
 * gone. Play starts Waving, which moves the plane step by step and calls SpawnNextEnemy as drop
 * points are passed. An enemy sits in _currentEnemies until its OnDeath reaches RemoveEnemy, then
 * in _currentCorpses until its OnDestruction reaches RemoveCorpse. _pendingDrops counts the drops
 * still to come, so that killing the first enemies before the last has fallen does not end the
 * wave.
 */
#include "world/EnemiesJettison.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"
#include "world/Enemy.h"
#include "world/EnemyLists.h"

namespace freefall {

namespace {

engine::Vector3 PositionOf(const engine::Ref<engine::SceneObject>& object) {
    return object ? object->GetTransform().Position() : engine::Vec3::Zero;
}

}  // namespace

EnemiesJettison::EnemiesJettison(const EnemiesJettison& other)
    : engine::Component(other),
      _mid(other._mid),
      _start(other._start),
      _end(other._end),
      _spawnStart(other._spawnStart),
      _spawnEnd(other._spawnEnd),
      _plane(other._plane),
      _spawnEnemyAltitudeOffset(other._spawnEnemyAltitudeOffset),
      _enemyTemplates(other._enemyTemplates) {}

engine::Vector3 EnemiesJettison::StartPoint() const {
    return PositionOf(_start);
}

engine::Vector3 EnemiesJettison::EndPoint() const {
    return PositionOf(_end);
}

engine::Vector3 EnemiesJettison::SpawnStartPoint() const {
    return PositionOf(_spawnStart);
}

engine::Vector3 EnemiesJettison::SpawnEndPoint() const {
    return PositionOf(_spawnEnd);
}

// Spaces the points evenly with both ends included: 5 enemies from x = 0 to x = 100 give 0, 25,
// 50, 75 and 100. A single enemy gets the middle, which also keeps count - 1 from being a zero
// divisor.
void EnemiesJettison::DropPoints(const engine::Vector3& from, const engine::Vector3& to, int count,
                                 std::vector<engine::Vector3>& points) {
    points.clear();
    if (count <= 0) return;
    if (count == 1) {
        points.push_back(engine::LerpUnclamped(from, to, 0.5f));
        return;
    }
    for (int i = 0; i < count; ++i) {
        points.push_back(
            engine::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(count - 1)));
    }
}

void EnemiesJettison::Play(std::shared_ptr<ShootPhase> phase) {
    // The old wave must end before _phase changes, since Waving goes on reading _phase and
    // _pendingDrops after its waits.
    StopTask(_waver);
    _pendingDrops = 0;
    _phase = std::move(phase);
    if (!_phase) {
        engine::Log::Warning("EnemiesJettison '{0}': no shoot phase to play; no wave", Owner().Name());
        return;
    }
    _waver = StartTask(Waving());
}

void EnemiesJettison::RollRotation() {
    if (!_mid) return;
    const float angle = engine::Random::Shared().Range(-ROLL_ANGLE_MAX, ROLL_ANGLE_MAX);
    // Sets the rotation outright instead of adding to it, so the rolls of successive waves do not
    // build up.
    _mid->GetTransform().SetRotation(engine::AngleAxis(angle, engine::Vec3::Up));
}

engine::Task EnemiesJettison::Waving() {
    if (!_plane || !_start || !_end || !_spawnStart || !_spawnEnd) {
        engine::Log::Error("EnemiesJettison '{0}': the plane, path or drop stretch is not set; no wave",
                           Owner().Name());
        co_return;
    }
    const int count = _phase->nbrElements();
    // Rolled before the path and the drop points are read, so that they are taken from the rig as
    // it stands for this wave.
    RollRotation();
    engine::Transform& plane = _plane->GetTransform();
    const engine::Vector3 start = StartPoint();
    const engine::Vector3 end = EndPoint();
    plane.SetPosition(start);
    plane.SetLocalScale(engine::Vector3(PLANE_START_SCALE));
    // The heading also decides the drops, as dropIfReached compares the plane's forward direction
    // with the way to the next point. A path of no length has no direction and leaves the rotation
    // alone.
    if (engine::SqrMagnitude(end - start) > 0.0f) plane.SetRotation(engine::LookRotation(end - start));
    DropPoints(SpawnStartPoint(), SpawnEndPoint(), count, _dropPoints);
    _pendingDrops = count;

    co_await engine::Wait(PLANE_DELAY);
    if (count == 0) {
        // No enemy will die to end this wave, so time does it: the switch is due PLANE_DELAY plus
        // the phase's Duration after the start.
        co_await engine::Wait(_phase->Duration);
        LevelInfo* level = LevelInfo::Instance();
        if (level != nullptr && level->SwitchOnAllEnemiesDied()) level->SwitchNextPhase();
        co_return;
    }

    OnPlaneDeparture.Invoke();
    const engine::Ref<engine::SceneObject> heldPlane = _plane;
    const double step = GetWorld().GetTime().PhysicsStepLength();
    size_t nextDrop = 0;
    // One drop at most per step, once the plane has reached or passed the drop point.
    const auto dropIfReached = [&](const engine::Transform& flying) {
        if (nextDrop >= _dropPoints.size()) return;
        const engine::Vector3 point = _dropPoints[nextDrop];
        const engine::Vector3 toPoint = engine::Normalized(point - flying.Position());
        // A positive dot product means the point is still ahead; zero or less means reached or
        // passed.
        if (glm::dot(flying.Forward(), toPoint) > 0.0f) return;
        ++nextDrop;
        --_pendingDrops;
        SpawnNextEnemy(point);
    };
    for (double elapsed = 0.0; elapsed < PLANE_DURATION; elapsed += step) {
        // After 1.5 of the 3 seconds t is 0.5: the plane is halfway along and at half size.
        const float t = engine::Clamp01(static_cast<float>(elapsed / PLANE_DURATION));
        plane.SetPosition(engine::LerpUnclamped(start, end, t));
        plane.SetLocalScale(engine::Vector3(PLANE_START_SCALE - t));
        dropIfReached(plane);
        co_await engine::NextPhysicsStep();
        // The plane may have been destroyed during the wait, and the transform reference would
        // then dangle.
        if (!heldPlane) co_return;
    }
    // The loop ends before t reaches 1, so the end position is set here, followed by one more look
    // for a drop point right at the end.
    plane.SetPosition(end);
    plane.SetLocalScale(engine::Vec3::Zero);
    dropIfReached(plane);
    if (_pendingDrops > 0) {
        // The drop stretch lies beyond the path's end: those drops will never come.
        engine::Log::Warning("EnemiesJettison '{0}': {1} drops lie beyond the plane's path; not dropped",
                             Owner().Name(), _pendingDrops);
        _pendingDrops = 0;
        SwitchIfCleared();
    }
}

void EnemiesJettison::SpawnNextEnemy(const engine::Vector3& point) {
    if (!_phase) return;
    const ShootPhase::ShootPhaseElement* element = _phase->NextElement();
    if (element == nullptr) return;
    engine::SceneObject* enemyTemplate = TemplateFor(element->EnemyType);
    if (enemyTemplate == nullptr) {
        engine::Log::Error("EnemiesJettison '{0}': no enemy template for type {1}; drop skipped",
                           Owner().Name(), static_cast<int>(element->EnemyType));
        return;
    }
    Pool* pool = GetPool();
    if (pool == nullptr) {
        engine::Log::Error("EnemiesJettison '{0}': no pool to make enemies from; drop skipped",
                           Owner().Name());
        return;
    }
    engine::Random& random = engine::Random::Shared();
    const engine::Vector3 shift = random.OnUnitSphere();
    // With the default offset of 10 the enemy starts 20 units below the drop point. Two components
    // of a unit vector shift it sideways, by 1 unit at most.
    const engine::Vector3 position = point + engine::Vec3::Down * (2.0f * _spawnEnemyAltitudeOffset) +
                                     engine::Vec3::Right * shift.x + engine::Vec3::Forward * shift.y;
    const engine::Quaternion rotation = engine::AngleAxis(random.Range(0.0f, 360.0f), engine::Vec3::Up);
    engine::SceneObject* copy = pool->Create(*enemyTemplate, position, rotation);
    Enemy* enemy = copy != nullptr ? copy->GetComponent<Enemy>() : nullptr;
    if (enemy == nullptr) {
        engine::Log::Error("EnemiesJettison '{0}': template '{1}' has no Enemy; drop skipped", Owner().Name(),
                           enemyTemplate->Name());
        return;
    }
    _currentEnemies.emplace_back(enemy);
    enemy->OnDeath.Add(this, &EnemiesJettison::RemoveEnemy);
}

// Moves the enemy from the living to the corpses before OnEnemyDeath fires, so listeners find the
// lists up to date. The OnDeath listener is taken off because a pooled enemy may be dropped again
// and subscribed anew.
void EnemiesJettison::RemoveEnemy(Enemy& enemy) {
    enemy.OnDeath.Remove(this, &EnemiesJettison::RemoveEnemy);
    EraseEnemy(_currentEnemies, enemy);
    _currentCorpses.emplace_back(&enemy);
    enemy.OnDestruction.Add(this, &EnemiesJettison::RemoveCorpse);
    OnEnemyDeath.Invoke(enemy);
    SwitchIfCleared();
}

void EnemiesJettison::SwitchIfCleared() {
    if (!_currentEnemies.empty() || _pendingDrops > 0) return;
    LevelInfo* level = LevelInfo::Instance();
    if (level != nullptr && level->SwitchOnAllEnemiesDied()) level->SwitchNextPhase();
}

void EnemiesJettison::RemoveCorpse(Enemy& enemy) {
    enemy.OnDestruction.Remove(this, &EnemiesJettison::RemoveCorpse);
    EraseEnemy(_currentCorpses, enemy);
}

// ForceDestruction normally leads through OnDestruction to RemoveCorpse, which shortens the list
// during the pass. Comparing the front entry afterwards tells whether that happened; either way
// the entry is gone after its pass, so the loop ends.
void EnemiesJettison::RemoveAllCorpses() {
    while (!_currentCorpses.empty()) {
        Enemy* corpse = _currentCorpses.front().Get();
        if (corpse != nullptr) corpse->ForceDestruction();
        // A corpse gone from the scene, or one already handed back, does not take itself out.
        if (!_currentCorpses.empty() && _currentCorpses.front().Get() == corpse) {
            if (corpse != nullptr) corpse->OnDestruction.Remove(this, &EnemiesJettison::RemoveCorpse);
            _currentCorpses.erase(_currentCorpses.begin());
        }
    }
}

void EnemiesJettison::OnDisable() {
    StopTask(_waver);
    _pendingDrops = 0;
    // Taken out of the member first: ForceDestruction drops the enemy's OnDeath listeners.
    std::vector<engine::Ref<Enemy>> living;
    living.swap(_currentEnemies);
    for (const engine::Ref<Enemy>& ref : living) {
        if (Enemy* enemy = ref.Get()) enemy->ForceDestruction();
    }
    RemoveAllCorpses();
}

// Null for a type beyond the end of the list as well as for an empty slot.
engine::SceneObject* EnemiesJettison::TemplateFor(EEnemyType type) const {
    const auto index = static_cast<size_t>(type);
    return index < _enemyTemplates.size() ? _enemyTemplates[index].Get() : nullptr;
}

Pool* EnemiesJettison::GetPool() {
    if (!m_pool) m_pool = Pool::Instance();
    return m_pool.Get();
}

}  // namespace freefall
