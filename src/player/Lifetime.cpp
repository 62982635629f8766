#include "player/Lifetime.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "foundation/Liveness.h"
#include "foundation/Pool.h"

namespace freefall {

Lifetime::Lifetime(const Lifetime& other) : engine::Component(other), _lifetime(other._lifetime) {}

void Lifetime::OnEnable() {
    StopTask(_waiter);
    _waiter = StartTask(Living());
}

void Lifetime::OnDisable() {
    StopTask(_waiter);
}

engine::Task Lifetime::Living() {
    co_await engine::Wait(_lifetime);
    if (!VelmoraTools::IsAlive(m_pool.Get())) m_pool = Pool::Instance();
    Pool* pool = m_pool.Get();
    if (pool == nullptr) {
        engine::Log::Warning("[Lifetime] \"{0}\": no pool in the scene to hand the object back to",
                             Owner().Name());
        co_return;
    }
    // Handing back switches the object off, which ends this task.
    _waiter.Reset();
    pool->Remove(Owner());
}

}  // namespace freefall
