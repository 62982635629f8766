#pragma once
// Makes the obstacle planes of a fall phase: walks the phase's elements in order and
// makes one plane per element from the pool, at the element's place and heading, each
// element's delay after the previous one.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "game/FreeFallingPhase.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class ObstaclePlane;
class Pool;

class ObstacleSpawner : public engine::Component {
public:
    using EObstacleType = FreeFallingPhase::FreeFallingPhaseElement::EObstacleType;

    ObstacleSpawner() = default;
    // Copies authored fields only: no planes, not playing.
    ObstacleSpawner(const ObstacleSpawner& other);

    // Authored: plane templates indexed by EObstacleType.
    std::vector<engine::Ref<engine::SceneObject>> _planeTemplates;

    // The phase whose elements are spawned (null: none).
    void SetSettings(std::shared_ptr<FreeFallingPhase> phase) { _freeFallingPhase = std::move(phase); }
    const std::shared_ptr<FreeFallingPhase>& Settings() const { return _freeFallingPhase; }
    // Takes back every plane still out, then spawns the phase from element 0 after `delay`.
    void Play(float delay);
    // Stops spawning; planes in flight finish their course. Nothing when not playing.
    void Stop();
    // Stops spawning and leaves the planes out in the sky where their exits end.
    void StopWithoutPausing();
    // Subscribed to each spawned plane's OnRemoved.
    void RemovePlane(ObstaclePlane& plane);

    bool IsPlaying() const { return _isPlaying; }
    const std::vector<engine::Ref<ObstaclePlane>>& CurrentPlanes() const { return _currentPlanes; }

    // A plane of the phase was just made; its warning marker shows from now.
    engine::Event<ObstaclePlane&> OnPlaneSpawned;

protected:
    // Stops spawning and takes back every plane still out, those left in the sky by
    // StopWithoutPausing too: the pool may outlive this level (one in the boot scene does).
    void OnDisable() override;

private:
    // Hands every plane of _currentPlanes back to the pool and empties it.
    void TakeBackPlanes();
    engine::Task Spawning(float delay);
    engine::SceneObject* TemplateFor(EObstacleType type) const;
    Pool* GetPool();

    std::shared_ptr<FreeFallingPhase> _freeFallingPhase;
    bool _isPlaying = false;
    engine::TaskHandle _spawner;
    engine::Ref<Pool> m_pool;
    std::vector<engine::Ref<ObstaclePlane>> _currentPlanes;
};

}  // namespace freefall
