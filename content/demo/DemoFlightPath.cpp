/*
 * Adds a time-based offset to a fixed centre each frame, so position errors do not build up.
 */
#include "content/demo/DemoFlightPath.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace freefall {

engine::Vector3 DemoFlightPath::OffsetAt(float seconds) const {
    // A loop of no length holds the figure's start.
    const float loops = secondsPerLoop > 0.0f ? seconds / secondsPerLoop : 0.0f;
    const float angle = 2.0f * engine::PI * (loops + phase);
    // y swings twice per loop, which makes a figure of eight; at a quarter loop the offset is
    // (extent.x, 0, 0).
    return engine::Vector3{extent.x * std::sin(angle), extent.y * std::sin(2.0f * angle),
                           extent.z * std::cos(angle)};
}

void DemoFlightPath::OnStart() {
    // Subtracting the starting offset makes the path begin exactly where the object stands.
    m_centre = GetTransform().Position() - OffsetAt(0.0f);
}

void DemoFlightPath::OnUpdate() {
    m_elapsed += static_cast<float>(GetWorld().GetTime().DeltaTime());
    GetTransform().SetPosition(m_centre + OffsetAt(m_elapsed));
}

}  // namespace freefall
