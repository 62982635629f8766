#pragma once
// A level record whose level is a scene, loaded additively next to the manager's scene.
#include <cstdint>
#include <memory>

#include "engine/Task.h"
#include "levels/LevelData.h"

namespace engine {
class AsyncOperation;
class World;
}  // namespace engine

namespace VelmoraTools {

class SceneLevel;

class SceneLevelData : public LevelData {
public:
    static constexpr const char* LOAD_ENDED_MESSAGE = "CheckLoadProgression Ended ";

    int32_t SceneIndex() const { return m_sceneIndex; }
    void SetSceneIndex(int32_t sceneIndex) { m_sceneIndex = sceneIndex; }
    // The pending or last scene operation of this copy.
    const std::shared_ptr<engine::AsyncOperation>& AsyncOperation() const { return m_asyncOperation; }

    void Load(ProgressCallback onProgressLoad, Callback onFinishLoad) override;
    void Unload(Callback onFinishUnload) override;

    // Called once the level component found in the scene is bound to this copy.
    virtual void OnLevelCreated(SceneLevel& level);
    // Called on every new copy, once its authored values are in place.
    virtual void OnCreated();

    std::shared_ptr<LevelData> Clone() const override;

protected:
    int32_t m_sceneIndex = 0;

private:
    engine::World* TargetWorld() const;
    void BindLoadedScene(Callback onFinishLoad);

    static engine::Task CheckLoadProgression(std::shared_ptr<SceneLevelData> self,
                                             std::shared_ptr<engine::AsyncOperation> operation,
                                             ProgressCallback onProgressLoad, Callback onFinishLoad);
    static engine::Task CheckUnloadProgression(std::shared_ptr<engine::AsyncOperation> operation,
                                               Callback onFinishUnload);

    std::shared_ptr<engine::AsyncOperation> m_asyncOperation;
};

}  // namespace VelmoraTools
