/*
 * Spawns one pooled corpse after another until a count runs out. Play and PlayWithCount set
 * _count, and StartShower runs Showering, which waits, calls MakeCorpse and counts down. The loop
 * reads _count and _isPlaying afresh on each turn, so the task shares both with the calls from
 * outside. OnDisable tidies up after a shower that is cut short.
 */
#include "world/CorpseShower.h"

#include "ambient/Rotator.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"

namespace freefall {

// An authored field added to the class must be added here too, or copies fall back to its default.
// The count, the task and the pool start at their defaults.
CorpseShower::CorpseShower(const CorpseShower& other)
    : engine::Component(other),
      _corpseTemplates(other._corpseTemplates),
      _points(other._points),
      _delayBounds(other._delayBounds),
      _rotator(other._rotator) {}

void CorpseShower::Play() {
    const LevelInfo* level = LevelInfo::Instance();
    if (level == nullptr) {
        engine::Log::Warning("CorpseShower '{0}': no level to count the kills of; no shower", Owner().Name());
        return;
    }
    _count = level->Kills;
    if (_count > 0 && !_isPlaying) StartShower();
}

void CorpseShower::PlayWithCount(int count) {
    _count = count;
    StartShower();
}

void CorpseShower::StartShower() {
    // One shower at a time: a new one replaces the running one.
    StopTask(_shower);
    _shower = StartTask(Showering());
}

engine::Task CorpseShower::Showering() {
    _isPlaying = true;
    if (_rotator) _rotator->Play();
    while (_isPlaying && _count > 0) {
        engine::Random& random = engine::Random::Shared();
        co_await engine::Wait(random.Range(_delayBounds.x, _delayBounds.y));
        MakeCorpse();
        // A skipped corpse counts as well, so a shower without templates, points or a pool still
        // runs out instead of looping forever.
        --_count;
    }
    _isPlaying = false;
    if (_rotator) _rotator->Stop();
}

void CorpseShower::MakeCorpse() {
    if (_points.empty() || _corpseTemplates.empty()) {
        engine::Log::Error("CorpseShower '{0}': no corpse templates or no points; corpse skipped",
                           Owner().Name());
        return;
    }
    Pool* pool = GetPool();
    if (pool == nullptr) {
        engine::Log::Error("CorpseShower '{0}': no pool to make corpses from; corpse skipped",
                           Owner().Name());
        return;
    }
    engine::Random& random = engine::Random::Shared();
    // Relies on the integer Range leaving out its upper bound: with 3 points the index must be 0,
    // 1 or 2.
    const engine::SceneObject* point =
        _points[static_cast<size_t>(random.Range(0, static_cast<int>(_points.size())))].Get();
    const engine::Quaternion rotation = random.Rotation();
    engine::SceneObject* corpseTemplate =
        _corpseTemplates[static_cast<size_t>(random.Range(0, static_cast<int>(_corpseTemplates.size())))]
            .Get();
    if (point == nullptr || corpseTemplate == nullptr) {
        engine::Log::Error("CorpseShower '{0}': a corpse template or point is missing; corpse skipped",
                           Owner().Name());
        return;
    }
    engine::SceneObject* corpse = pool->Create(*corpseTemplate, point->GetTransform().Position(), rotation);
    if (corpse == nullptr) return;
    if (engine::Rigidbody* body = corpse->GetComponent<engine::Rigidbody>()) {
        body->AddForce(engine::Vec3::Down * GRAVITY_FORCE, engine::ForceMode::VelocityChange);
    }
}

void CorpseShower::OnDisable() {
    StopTask(_shower);
    // Stopping the task skips the last lines of Showering, so the rotator and the flag are settled
    // here.
    if (_isPlaying && _rotator) _rotator->Stop();
    _isPlaying = false;
}

Pool* CorpseShower::GetPool() {
    if (!m_pool) m_pool = Pool::Instance();
    return m_pool.Get();
}

}  // namespace freefall
