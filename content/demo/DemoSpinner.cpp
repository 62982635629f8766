/*
 * Scales the turn by the frame's delta time: at 30 degrees per second, a 0.02 second frame turns
 * 0.6 degrees.
 */
#include "content/demo/DemoSpinner.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace freefall {

void DemoSpinner::OnUpdate() {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    GetTransform().Rotate(engine::Vector3{0.0f, degreesPerSecond * dt, 0.0f},
                          engine::Transform::Space::World);
}

}  // namespace freefall
