#pragma once
// Whether an engine object still counts as present. Destruction is deferred to the
// end of the frame; an object whose destruction (or an ancestor's) was requested
// already counts as gone, so a replacement can be registered in the same frame.
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace VelmoraTools {

inline bool IsAlive(const engine::SceneObject* object) {
    if (object == nullptr || object->Link()->target == nullptr) return false;
    for (const engine::SceneObject* each = object; each != nullptr; each = each->Parent()) {
        if (each->IsDestroyRequested()) return false;
    }
    return true;
}

inline bool IsAlive(const engine::Component* component) {
    if (component == nullptr || component->Link()->target == nullptr || component->IsDestroyRequested())
        return false;
    return IsAlive(&component->Owner());
}

}  // namespace VelmoraTools
