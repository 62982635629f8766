/*
 * Runs a repeating task while launching passing planes from the pool. Enabling the component
 * starts the task, which waits a random time and then calls Launch; Launch can also be called
 * directly and does not disturb the waiting.
 */
#include "content/foes/PassingPlaneLauncher.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "foundation/Pool.h"

namespace freefall {

// The pool, the task handle and the counter keep their defaults, so a copy starts its own loop and
// counts from zero.
PassingPlaneLauncher::PassingPlaneLauncher(const PassingPlaneLauncher& other)
    : engine::Component(other), _template(other._template), _half(other._half), _interval(other._interval) {}

void PassingPlaneLauncher::OnEnable() {
    // Ends an earlier loop first; otherwise enabling again could leave two running and double the
    // planes.
    StopTask(_launcher);
    _launcher = StartTask(Launching());
}

engine::Task PassingPlaneLauncher::Launching() {
    // A zero interval would send a plane every frame.
    const float shortest = std::max(0.5f, _interval.x);
    // Keeps the range in order: an interval of (9, 4) becomes 9 to 9, and (0, 0) becomes 0.5 to
    // 0.5.
    const float longest = std::max(shortest, _interval.y);
    while (true) {
        co_await engine::Wait(engine::Random::Shared().Range(shortest, longest));
        Launch();
    }
}

engine::SceneObject* PassingPlaneLauncher::Launch() {
    engine::SceneObject* plane = _template.Get();
    if (plane == nullptr) return nullptr;
    if (!m_pool) m_pool = Pool::Instance();
    Pool* pool = m_pool.Get();
    if (pool == nullptr) {
        engine::Log::Warning("PassingPlaneLauncher on '{0}': no pool to make planes from; skipped",
                             Owner().Name());
        return nullptr;
    }
    engine::Random& random = engine::Random::Shared();
    // The plane flies from this point to its mirror through its own offset.
    const float side = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
    // With half extents of (70, 6, 25), the plane starts at x = -70 or 70, at most 6 off in height
    // and 25 in depth.
    const engine::Vector3 from{side * _half.x, random.Range(-_half.y, _half.y),
                               random.Range(-_half.z, _half.z)};
    ++_launched;
    return pool->Create(*plane, from, engine::IDENTITY_ROTATION);
}

}  // namespace freefall
