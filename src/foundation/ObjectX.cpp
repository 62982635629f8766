/*
 * Finds the world that an object belongs to, either as a scene object or as a component, and has
 * that world destroy it; null and other kinds are ignored.
 */
#include "foundation/ObjectX.h"

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace VelmoraTools {

void ObjectX::DestroyObject(engine::Object* obj, bool /*forceImmediate*/) {
    if (obj == nullptr) return;
    engine::World* world = nullptr;
    if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(obj)) {
        world = &sceneObject->GetWorld();
    } else if (auto* component = dynamic_cast<engine::Component*>(obj)) {
        world = &component->GetWorld();
    }
    if (world != nullptr) world->Destroy(*obj);
}

}  // namespace VelmoraTools
