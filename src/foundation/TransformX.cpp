/*
 * Collects the direct children of a transform and destroys their objects.
 */
#include "foundation/TransformX.h"

namespace VelmoraTools {

std::vector<engine::Transform*> TransformX::GetOnlyChildren(const engine::Transform& container) {
    std::vector<engine::Transform*> children;
    for (const auto& child : container.Owner().Children()) children.push_back(&child->GetTransform());
    return children;
}

void TransformX::SafeDestroyChildren(const engine::Transform& container, bool forceImmediate) {
    // Walks a collected list, so a child that leaves the container when destroyed cannot disturb
    // the loop.
    for (engine::Transform* child : GetOnlyChildren(container))
        ObjectX::SafeDestroy(&child->Owner(), forceImmediate);
}

}  // namespace VelmoraTools
