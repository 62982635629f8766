#include "levels/Level.h"

#include "engine/SceneObject.h"

namespace VelmoraTools {

void Level::SetRootObjects(const std::vector<engine::SceneObject*>& rootObjects) {
    m_rootObjects.assign(rootObjects.begin(), rootObjects.end());
}

void Level::SetActive(bool value) {
    for (const engine::Ref<engine::SceneObject>& root : m_rootObjects) {
        // A root destroyed since the load is skipped rather than dereferenced.
        if (engine::SceneObject* object = root.Get()) object->SetActive(value);
    }
    m_isActivated = value;
}

}  // namespace VelmoraTools
