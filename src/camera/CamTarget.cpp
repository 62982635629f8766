/*
 * Moves its own transform to one of two authored positions along a curve, timed by the physics
 * clock. A change of mode stops the running slide before starting the next, so only one task
 * writes the position.
 */
#include "camera/CamTarget.h"

#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/TimeTolerance.h"

namespace freefall {

void CamTarget::SetMode(EMode mode) {
    if (mode == _mode) return;
    _mode = mode;
    StopTask(_slideTask);
    _slideTask = StartTask(Slide(mode == EMode::Fall ? _fallPosition : _shootPosition));
}

engine::Task CamTarget::Slide(engine::Vector3 target) {
    const engine::Time& time = GetWorld().GetTime();
    const double start = time.PhysicsTime();
    const engine::Vector3 from = GetTransform().Position();
    for (;;) {
        const double elapsed = time.PhysicsTime() - start;
        if (VelmoraTools::TimeReached(elapsed, TRANSITION_TIME)) break;
        const float t = static_cast<float>(elapsed / static_cast<double>(TRANSITION_TIME));
        GetTransform().SetPosition(from + (target - from) * engine::Clamp01(_transitionCurve.Evaluate(t)));
        co_await engine::NextPhysicsStep();
    }
    // The curve need not end at exactly 1, so the target is set outright.
    GetTransform().SetPosition(target);
}

}  // namespace freefall
