#pragma once
// Helpers over scene objects: components, layers and the closest component of a type.
#include <limits>

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "foundation/ComponentX.h"

namespace VelmoraTools {

class SceneObjectX {
public:
    template <class T>
    static T& GetOrAddComponent(engine::SceneObject& obj) {
        if (T* existing = obj.GetComponent<T>()) return *existing;
        return obj.AddComponent<T>();
    }

    // A new T on `obj` with the fields of `source` (see ComponentX::CopyFieldsOf).
    template <class T>
    static T* CopyComponent(engine::SceneObject& obj, const T& source) {
        T& added = obj.AddComponent<T>();
        return ComponentX::CopyFieldsOf(&added, &source);
    }

    // When `recursively`, every descendant too, depth first.
    static void SetLayer(engine::SceneObject& obj, int layer, bool recursively = false);

    // The live T nearest to `center` (first found on ties), or null.
    template <class T>
    static T* FindClosestObjectsOfType(const engine::Vector3& center) {
        engine::World* world = engine::World::Current();
        return world != nullptr ? FindClosestObjectsOfType<T>(*world, center) : nullptr;
    }
    template <class T>
    static T* FindClosestObjectsOfType(const engine::World& world, const engine::Vector3& center) {
        T* closest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (T* candidate : world.FindObjectsOfType<T>()) {
            const float distance = engine::SqrMagnitude(candidate->GetTransform().Position() - center);
            if (closest == nullptr || distance < best) {
                closest = candidate;
                best = distance;
            }
        }
        return closest;
    }
};

}  // namespace VelmoraTools
