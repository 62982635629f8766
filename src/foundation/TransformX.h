#pragma once
// Direct children of a transform, and destroying them.
#include <vector>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "foundation/ObjectX.h"

namespace VelmoraTools {

class TransformX {
public:
    // The direct children in order: not the container itself, not grandchildren.
    static std::vector<engine::Transform*> GetOnlyChildren(const engine::Transform& container);

    // The first T on each direct child that carries one, in child order.
    template <class T>
    static std::vector<T*> GetOnlyChildrenOfType(const engine::Transform& container) {
        std::vector<T*> found;
        for (const auto& child : container.Owner().Children()) {
            if (T* component = child->GetComponent<T>()) found.push_back(component);
        }
        return found;
    }

    static void SafeDestroyChildren(const engine::Transform& container, bool forceImmediate = false);

    template <class T>
    static void SafeDestroyChildrenOfType(const engine::Transform& container, bool forceImmediate = false) {
        for (T* component : GetOnlyChildrenOfType<T>(container)) {
            ObjectX::SafeDestroy(&component->Owner(), forceImmediate);
        }
    }
};

}  // namespace VelmoraTools
