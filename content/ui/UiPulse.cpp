/*
 * Sets the owner's scale from a sine of real time, keeping no state between frames.
 */
#include "content/ui/UiPulse.h"

#include <cmath>
#include <numbers>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace freefall {

void UiPulse::OnUpdate() {
    if (!(_period > 0.0f)) return;
    const double phase = GetWorld().GetTime().RealTime() / static_cast<double>(_period);
    const float wave = static_cast<float>(std::sin(phase * 2.0 * std::numbers::pi));
    // Maps the wave's -1 to 1 onto 1 to 1 + amplitude: 0.06 gives 1 to 1.06, never below full
    // size.
    const float scale = 1.0f + _amplitude * 0.5f * (1.0f + wave);
    GetTransform().SetLocalScale(engine::Vector3(scale, scale, 1.0f));
}

}  // namespace freefall
