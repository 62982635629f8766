/*
 * Turns each activation into a due time on the game clock, which OnUpdate compares every frame
 * until it is reached or OnDisable cancels the wait.
 */
#include "player/Lifetime.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/Liveness.h"
#include "foundation/Pool.h"
#include "foundation/TimeTolerance.h"

namespace freefall {

Lifetime::Lifetime(const Lifetime& other) : engine::Component(other), _lifetime(other._lifetime) {}

void Lifetime::OnEnable() {
    _dueAt = GetWorld().GetTime().GameTime() + static_cast<double>(_lifetime);
    _waiting = true;
}

void Lifetime::OnDisable() {
    _waiting = false;
}

void Lifetime::OnUpdate() {
    if (!_waiting) return;
    const double left = _dueAt - GetWorld().GetTime().GameTime();
    if (!VelmoraTools::TimeReached(-left, 0.0f)) return;
    // Cleared before the pool lookup, so a scene without a pool gets one warning per activation
    // instead of one every frame.
    _waiting = false;
    if (!VelmoraTools::IsAlive(m_pool.Get())) m_pool = Pool::Instance();
    Pool* pool = m_pool.Get();
    if (pool == nullptr) {
        engine::Log::Warning("[Lifetime] \"{0}\": no pool in the scene to hand the object back to",
                             Owner().Name());
        return;
    }
    pool->Remove(Owner());
}

}  // namespace freefall
