/*
 * Flies the plane in two stages inside one coroutine, Passing: an interpolated crossing from start
 * to end, during which the model is rescaled, then straight flight at the same speed for a random
 * time. Both stages advance by physics steps, and the plane may be destroyed during a wait, so it
 * is tested after each one. The rider is started as the pass begins and stopped when the crossing
 * ends, before the straight stretch. Stop and OnDisable end the coroutine where it stands and
 * leave the plane at its current place.
 */
#include "world/PlanesSpawner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "world/Enemy.h"
#include "world/EnemySpawnerFromPlane.h"

namespace freefall {

PlanesSpawner::PlanesSpawner(const PlanesSpawner& other)
    : engine::Component(other),
      _plane(other._plane),
      _enemySpawnerFromPlane(other._enemySpawnerFromPlane),
      _bottom(other._bottom),
      _top(other._top),
      _offset(other._offset),
      _planeModelScale(other._planeModelScale),
      _endScale(other._endScale),
      _planeDelayBounds(other._planeDelayBounds),
      _planeSpeedBounds(other._planeSpeedBounds) {}

freefall::EnemySpawnerFromPlane* PlanesSpawner::EnemySpawnerFromPlane() const {
    return _enemySpawnerFromPlane.Get();
}

// Without an _offset the radius is 0, so start and end of the pass differ in height alone.
float PlanesSpawner::Offset() const {
    return _offset ? _offset->GetTransform().LocalPosition().z : 0.0f;
}

// Rolls anew on each call. Passing calls it once for the start and once for the end, so the plane
// usually climbs or sinks on the way. A missing marker counts as height 0.
float PlanesSpawner::RollHeight() const {
    const float bottom = _bottom ? _bottom->GetTransform().LocalPosition().y : 0.0f;
    const float top = _top ? _top->GetTransform().LocalPosition().y : 0.0f;
    return engine::Random::Shared().Range(bottom, top);
}

void PlanesSpawner::Play() {
    _isPlaying = true;
    if (freefall::EnemySpawnerFromPlane* rider = EnemySpawnerFromPlane()) {
        for (const engine::Ref<Enemy>& enemy : rider->CurrentEnemies) {
            if (enemy) enemy->Resume();
        }
    }
    StopTask(_passer);
    _passer = StartTask(Passing());
}

void PlanesSpawner::Stop() {
    if (!_isPlaying) return;
    _isPlaying = false;
    StopTask(_passer);
}

void PlanesSpawner::RemoveAllCorpses() {
    freefall::EnemySpawnerFromPlane* rider = EnemySpawnerFromPlane();
    if (rider == nullptr) return;
    engine::Log::Info("Removing {0} corpses.", rider->CurrentCorpses.size());
    // Each corpse takes itself out of the rider's list as it goes, so walk a copy of the list.
    std::vector<engine::Ref<Enemy>> corpses;
    corpses.swap(rider->CurrentCorpses);
    for (const engine::Ref<Enemy>& corpse : corpses) {
        if (corpse) corpse->ForceDestruction();
    }
    rider->CurrentCorpses.clear();
}

engine::Task PlanesSpawner::Passing() {
    freefall::EnemySpawnerFromPlane* rider = EnemySpawnerFromPlane();
    // Tested before the rider is started, so a spawner without a plane does not set it going.
    if (!_plane) {
        engine::Log::Error("PlanesSpawner '{0}': no plane to fly; no pass", Owner().Name());
        _isPlaying = false;
        co_return;
    }
    if (rider != nullptr) rider->Play();
    engine::Random& random = engine::Random::Shared();
    // A speed of 0 would make the pass last for ever.
    const float speed = std::max(MIN_PLANE_SPEED, random.Range(_planeSpeedBounds.x, _planeSpeedBounds.y));
    const engine::Vector3 direction = random.OnUnitSphere();
    const float radius = Offset();
    // Dropping the y of a unit direction puts the start on or inside the circle, and the negated
    // absolute value keeps it on the -z side. With direction (0.6, 0.64, 0.48) and radius 100 the
    // start is x 60, z -48 and the end x -60, z 48.
    const engine::Vector3 start{direction.x * radius, RollHeight(), -std::fabs(direction.z * radius)};
    const engine::Vector3 end{-start.x, RollHeight(), -start.z};
    // A path of 150 units at speed 50 takes 3 s.
    const double duration = engine::Magnitude(end - start) / speed;

    // Held locally because `transform` refers into this very object: the tests after each wait
    // must ask about it even if _plane is pointed elsewhere meanwhile.
    const engine::Ref<engine::SceneObject> plane = _plane;
    engine::Transform& transform = plane->GetTransform();
    // The previous pass left the model shrunk or grown towards _endScale.
    if (_planeModelScale) _planeModelScale->GetTransform().SetLocalScale(engine::Vec3::One);
    transform.SetLocalPosition(start);
    // A path of no length has no direction to face, so the old rotation stays; its duration is 0
    // and the crossing loop is skipped.
    if (engine::SqrMagnitude(end - start) > 0.0f)
        transform.SetLocalRotation(engine::LookRotation(end - start));

    const double step = GetWorld().GetTime().PhysicsStepLength();
    for (double elapsed = 0.0; elapsed < duration; elapsed += step) {
        const float t = engine::Clamp01(static_cast<float>(elapsed / duration));
        transform.SetLocalPosition(engine::LerpUnclamped(start, end, t));
        if (_planeModelScale) {
            // Goes from 1 to _endScale: with 0.5, halfway across gives 0.75.
            _planeModelScale->GetTransform().SetLocalScale(engine::Vector3(1.0f + (_endScale - 1.0f) * t));
        }
        co_await engine::NextPhysicsStep();
        if (!plane) co_return;
    }
    // The loop stops before t reaches 1, so the last stretch is closed here.
    transform.SetLocalPosition(end);
    // Looked up again, since the rider may have been destroyed during the crossing.
    if (freefall::EnemySpawnerFromPlane* stillRiding = EnemySpawnerFromPlane()) stillRiding->Stop();

    const double straight = random.Range(_planeDelayBounds.x, _planeDelayBounds.y);
    for (double elapsed = 0.0; elapsed < straight; elapsed += step) {
        // Follows the plane's own heading in world space. At speed 20 with a step of 0.02 s it
        // advances 0.4 units per step.
        transform.SetPosition(transform.Position() +
                              transform.Forward() * (speed * static_cast<float>(step)));
        co_await engine::NextPhysicsStep();
        if (!plane) co_return;
    }
    _isPlaying = false;
}

void PlanesSpawner::OnDisable() {
    StopTask(_passer);
    _isPlaying = false;
}

}  // namespace freefall
