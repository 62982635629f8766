#pragma once
// Makes the clouds that rise past the player all level long, one every second or two at
// a random spawn point (more often while in fog), and the fog cloud of each fog phase on
// the vertical line through the world origin.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "game/FogPhase.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class Cloud;
class Pool;

class CloudSpawner : public engine::Component {
public:
    CloudSpawner() = default;
    // Copies authored fields only.
    CloudSpawner(const CloudSpawner& other);

    // Authored.
    std::vector<engine::Ref<engine::SceneObject>> _spawnPoints;
    std::vector<engine::Ref<engine::SceneObject>> _cloudTemplates;
    engine::Vector2 _timeBetweenCloud{1.0f, 2.0f};  // seconds

    // Starts the cloud task; the level run calls it once per level.
    void Play();
    void Stop();
    // Makes the fog cloud of `phase` (null: a cloud keeping whatever phase it holds), made
    // active after the phase's DelayBeforeCloud.
    void FogCloud(std::shared_ptr<FogPhase> phase);

    bool IsPlaying() const { return _spawner.IsRunning(); }

protected:
    void OnDisable() override;
    // The C key of a hardware keyboard makes a fog cloud: a developer shortcut.
    void OnUpdate() override;

private:
    engine::Task Spawning();
    engine::Task ActivatingFogCloud(engine::Ref<Cloud> cloud, float delay);
    engine::SceneObject* RandomTemplate() const;
    engine::SceneObject* RandomSpawnPoint() const;
    Pool* GetPool();

    engine::TaskHandle _spawner;
    engine::Ref<Pool> m_pool;
    // Fog clouds taken from the pool and switched off until their phase's delay is over.
    std::vector<engine::Ref<Cloud>> m_waitingFogClouds;
};

}  // namespace freefall
