#pragma once
// The component at the root of a loaded level, through which game code reaches the
// level's record and its root objects.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "levels/LevelData.h"

namespace engine {
class SceneObject;
}

namespace VelmoraTools {

class Level : public engine::Component {
public:
    // The run-time record copy that loaded this level.
    const std::shared_ptr<VelmoraTools::LevelData>& LevelData() const { return m_levelData; }
    void SetLevelData(std::shared_ptr<VelmoraTools::LevelData> levelData) {
        m_levelData = std::move(levelData);
    }

    // For a scene level every root object of its scene; empty for a template level.
    const std::vector<engine::Ref<engine::SceneObject>>& RootObjects() const { return m_rootObjects; }
    void SetRootObjects(const std::vector<engine::SceneObject*>& rootObjects);

    bool IsActivated() const { return m_isActivated; }
    // Activates or deactivates every root object in order, then remembers `value`.
    void SetActive(bool value);

private:
    std::shared_ptr<VelmoraTools::LevelData> m_levelData;
    std::vector<engine::Ref<engine::SceneObject>> m_rootObjects;
    bool m_isActivated = false;
};

}  // namespace VelmoraTools
