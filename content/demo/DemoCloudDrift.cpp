/*
 * Raises its object by speed times the frame's game time and wraps it at the top.
 */
#include "content/demo/DemoCloudDrift.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace freefall {

void DemoCloudDrift::OnUpdate() {
    engine::Vector3 position = GetTransform().Position();
    position.y += speed * static_cast<float>(GetWorld().GetTime().DeltaTime());
    // The overshoot is kept, so y = 30.2 re-enters at -29.8 with the default limits.
    if (position.y > top) position.y = bottom + (position.y - top);
    GetTransform().SetPosition(position);
}

}  // namespace freefall
