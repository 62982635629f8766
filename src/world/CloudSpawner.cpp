/*
 * Takes clouds from the pool in two ways. Spawning loops, placing an ordinary cloud at a random
 * spawn point after each wait; FogCloud prepares a single cloud, switches it off and leaves a task
 * to wake it after the phase's delay. Clouds in that delay are listed in m_waitingFogClouds, so
 * that OnDisable can return them once their tasks have ended. The isCloudFog mark and the inactive
 * state together tell whether a waiting cloud is still this spawner's to handle.
 */
#include "world/CloudSpawner.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"
#include "world/Cloud.h"

namespace freefall {

// The waiting list stays behind, so a copy does not hand back clouds that the original is waiting
// for.
CloudSpawner::CloudSpawner(const CloudSpawner& other)
    : engine::Component(other),
      _spawnPoints(other._spawnPoints),
      _cloudTemplates(other._cloudTemplates),
      _timeBetweenCloud(other._timeBetweenCloud) {}

Pool* CloudSpawner::GetPool() {
    if (!m_pool) m_pool = Pool::Instance();
    return m_pool.Get();
}

engine::SceneObject* CloudSpawner::RandomTemplate() const {
    if (_cloudTemplates.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: with 3 templates the index must be
    // 0, 1 or 2.
    const int index = engine::Random::Shared().Range(0, static_cast<int>(_cloudTemplates.size()));
    return _cloudTemplates[static_cast<size_t>(index)].Get();
}

engine::SceneObject* CloudSpawner::RandomSpawnPoint() const {
    if (_spawnPoints.empty()) return nullptr;
    const int index = engine::Random::Shared().Range(0, static_cast<int>(_spawnPoints.size()));
    return _spawnPoints[static_cast<size_t>(index)].Get();
}

// A second call replaces the running task, so clouds do not come twice as often.
void CloudSpawner::Play() {
    StopTask(_spawner);
    _spawner = StartTask(Spawning());
}

// Ends only the regular clouds; a fog cloud already waiting has its own task and still appears.
void CloudSpawner::Stop() {
    StopTask(_spawner);
}

void CloudSpawner::OnDisable() {
    // Deactivation ends the tasks, so a fog cloud still waiting for its delay would stay
    // out of the pool for good (the pool outlives the level): hand those back now.
    std::vector<engine::Ref<Cloud>> waiting;
    // The swap empties the member for the next activation and lets the loop walk a list that
    // nothing else changes.
    waiting.swap(m_waitingFogClouds);
    Pool* pool = GetPool();
    for (const engine::Ref<Cloud>& reference : waiting) {
        Cloud* cloud = reference.Get();
        if (cloud == nullptr || !cloud->isCloudFog || cloud->Owner().ActiveSelf()) continue;
        // The cloud is already off, so the mark is cleared here instead of being left to its
        // OnDisable.
        cloud->isCloudFog = false;
        if (pool != nullptr) pool->Remove(cloud->Owner());
    }
}

void CloudSpawner::OnUpdate() {
    const engine::Input& input = engine::InputSystem::Of(GetWorld()).GetInput();
    // With no phase passed, the cloud keeps the one it already holds, if any.
    if (input.GetKeyDown(engine::KeyCode::C)) FogCloud(nullptr);
}

engine::Task CloudSpawner::Spawning() {
    for (;;) {
        float wait = engine::Random::Shared().Range(_timeBetweenCloud.x, _timeBetweenCloud.y);
        LevelInfo* run = LevelInfo::Exists() ? LevelInfo::Instance() : nullptr;
        // Fog shortens the gap: a wait of 3 seconds at a number multiplier of 1.5 becomes 2. A
        // multiplier of 0 or less leaves it as drawn, which also avoids dividing by zero.
        if (run != nullptr && run->IsInFog() && run->FogPhase() &&
            run->FogPhase()->CloudsNumberMultiplier() > 0.0f)
            wait /= run->FogPhase()->CloudsNumberMultiplier();
        co_await engine::Wait(wait);

        engine::SceneObject* original = RandomTemplate();
        engine::SceneObject* point = RandomSpawnPoint();
        Pool* pool = GetPool();
        if (original == nullptr || point == nullptr || pool == nullptr) {
            engine::Log::Warning("[CloudSpawner] {0}: no cloud template, spawn point or pool; no clouds",
                                 Owner().Name());
            // Ends the loop for good; spawning resumes only through another Play.
            co_return;
        }
        const engine::Transform& at = point->GetTransform();
        // Living first sets the scale at a later physics step, so without this the cloud could
        // show at its previous size until then.
        if (engine::SceneObject* copy = pool->Create(*original, at.Position(), at.Rotation()))
            copy->GetTransform().SetLocalScale(engine::Vector3{0.0f});
    }
}

void CloudSpawner::FogCloud(std::shared_ptr<FogPhase> phase) {
    engine::SceneObject* original = RandomTemplate();
    engine::SceneObject* point = RandomSpawnPoint();
    Pool* pool = GetPool();
    if (original == nullptr || point == nullptr || pool == nullptr) {
        engine::Log::Warning("[CloudSpawner] {0}: no cloud template, spawn point or pool for a fog cloud",
                             Owner().Name());
        return;
    }
    engine::SceneObject* copy = pool->Create(*original);
    if (copy == nullptr) return;
    Cloud* cloud = copy->GetComponent<Cloud>();
    if (cloud == nullptr) {
        engine::Log::Warning("[CloudSpawner] {0}: template '{1}' has no Cloud", Owner().Name(),
                             original->Name());
        // Returned at once, so the unusable copy does not stay behind in the level.
        pool->Remove(*copy);
        return;
    }
    if (phase) cloud->FogPhase = phase;
    engine::Transform& transform = copy->GetTransform();
    const float height = point->GetTransform().Position().y;
    const float turn = static_cast<float>(engine::Random::Shared().Range(0, 360));
    // Only the height comes from the spawn point: a fog cloud sits at x and z 0, turned at random
    // about the vertical axis.
    transform.SetPositionAndRotation({0.0f, height, 0.0f}, engine::Euler(0.0f, turn, 0.0f));
    transform.SetLocalScale(engine::Vector3{0.0f});
    // Must come before the fog mark is set, because the cloud's OnDisable clears it. It also ends
    // the Living task begun by an activation in Create.
    copy->SetActive(false);
    const float delay = cloud->FogPhase ? cloud->FogPhase->DelayBeforeCloud() : 0.0f;
    // Listed before the task starts, since that task takes the entry off again.
    m_waitingFogClouds.emplace_back(cloud);
    StartTask(ActivatingFogCloud(engine::Ref<Cloud>(cloud), delay));
}

engine::Task CloudSpawner::ActivatingFogCloud(engine::Ref<Cloud> cloud, float delay) {
    if (Cloud* marked = cloud.Get()) marked->isCloudFog = true;
    co_await engine::Wait(delay);
    std::erase(m_waitingFogClouds, cloud);
    // Taken back to the pool (and perhaps handed out again) meanwhile: not ours to wake.
    Cloud* waiting = cloud.Get();
    if (waiting == nullptr || !waiting->isCloudFog || waiting->Owner().ActiveSelf()) co_return;
    // Activation runs the cloud's OnEnable and a fresh Living, which finds the mark set and
    // applies the fog cloud size.
    waiting->Owner().SetActive(true);
}

}  // namespace freefall
