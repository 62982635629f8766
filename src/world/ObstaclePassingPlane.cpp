#include "world/ObstaclePassingPlane.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Pool.h"

namespace freefall {

ObstaclePassingPlane::ObstaclePassingPlane(const ObstaclePassingPlane& other)
    : engine::Component(other), _offset(other._offset) {}

void ObstaclePassingPlane::OnEnable() {
    StopTask(_passer);
    // Small from the start, so the frame before the course begins shows no full-size plane.
    GetTransform().SetLocalScale(engine::Vector3{START_SCALE});
    _passer = StartTask(Passing());
}

void ObstaclePassingPlane::OnDisable() {
    StopTask(_passer);
}

engine::Task ObstaclePassingPlane::Passing() {
    // The pool places a copy only after activating it: its spot is there next frame.
    co_await engine::NextFrame();

    engine::Transform& transform = GetTransform();
    const engine::Vector3 placed = transform.Position();
    // The course mirrors the placed spot through the offset point, so it crosses the view.
    const engine::Vector3 end = _offset - placed;
    const engine::Vector3 start = placed + _offset;
    transform.SetPosition(start);
    const engine::Vector3 heading{end.x - start.x, 0.0f, end.z - start.z};
    if (engine::SqrMagnitude(heading) > 0.0f) transform.SetRotation(engine::LookRotation(heading));
    transform.SetLocalScale(engine::Vector3{START_SCALE});

    const double step = GetWorld().GetTime().PhysicsStepLength();
    for (double elapsed = 0.0; elapsed < DURATION; elapsed += step) {
        const float t = engine::Clamp01(static_cast<float>(elapsed / DURATION));
        transform.SetPosition(start + (end - start) * t);
        transform.SetLocalScale(engine::Vector3{START_SCALE + (END_SCALE - START_SCALE) * t});
        co_await engine::NextPhysicsStep();
    }

    if (!m_pool) m_pool = Pool::Instance();
    if (Pool* pool = m_pool.Get()) {
        pool->Remove(Owner());
    } else {
        engine::Log::Error("ObstaclePassingPlane '{0}': no pool to go back to; switched off", Owner().Name());
        Owner().SetActive(false);
    }
}

}  // namespace freefall
