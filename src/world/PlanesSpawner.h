#pragma once
// An older wave controller: one plane pass across the sky per Play, from a random point
// of a circle to its mirror point at random heights, shrinking on the way, with an
// EnemySpawnerFromPlane riding on the plane.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class EnemySpawnerFromPlane;

class PlanesSpawner : public engine::Component {
public:
    // Slowest pass speed used, units per second: a speed bound of 0 would never arrive.
    static constexpr float MIN_PLANE_SPEED = 0.01f;

    PlanesSpawner() = default;
    // Copies authored fields only.
    PlanesSpawner(const PlanesSpawner& other);

    // Authored.
    engine::Ref<engine::SceneObject> _plane;  // moved in its parent's space
    engine::Ref<freefall::EnemySpawnerFromPlane> _enemySpawnerFromPlane;
    engine::Ref<engine::SceneObject> _bottom;  // local heights bounding the flight
    engine::Ref<engine::SceneObject> _top;
    engine::Ref<engine::SceneObject> _offset;  // local z: radius of the start circle
    engine::Ref<engine::SceneObject> _planeModelScale;
    float _endScale = 0.5f;
    engine::Vector2 _planeDelayBounds{0.0f, 1.0f};  // seconds of straight flight after the pass
    engine::Vector2 _planeSpeedBounds{0.0f, 1.0f};  // units per second

    void Play();
    void Stop();
    // Hands every corpse of the rider back to the pool.
    void RemoveAllCorpses();
    float Offset() const;
    // Uniform between _bottom's and _top's local heights.
    float RollHeight() const;
    freefall::EnemySpawnerFromPlane* EnemySpawnerFromPlane() const;
    bool IsPlaying() const { return _isPlaying; }

protected:
    void OnDisable() override;

private:
    engine::Task Passing();

    engine::TaskHandle _passer;
    bool _isPlaying = false;
};

}  // namespace freefall
