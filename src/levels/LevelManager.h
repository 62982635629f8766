#pragma once
// Turns a level index into a loaded level: asks the sequence for the record, loads a
// private copy of it (after unloading the active level, on request) and remembers
// which copy is active. One per scene set; a second manager destroys itself.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "foundation/Singleton.h"
#include "levels/LevelData.h"
#include "levels/LevelSequence.h"

namespace VelmoraTools {

class Level;

class LevelManager : public Core::DesignPatterns::Singleton<LevelManager> {
public:
    static constexpr Core::DesignPatterns::SingletonAttribute SINGLETON_ATTRIBUTE{
        Core::DesignPatterns::SurviveSceneChangeMode::Disable,
        Core::DesignPatterns::MultipleInstanceMode::Ignore, Core::DesignPatterns::AutoCreateMode::Disable,
        Core::DesignPatterns::DestroyMode::WholeObject};

    using Callback = LevelData::Callback;
    using ProgressCallback = LevelData::ProgressCallback;

    // One load request, kept as it was received.
    struct sLoadingLevelInfos {
        int32_t _index = 0;
        Callback _onStartLoad;
        ProgressCallback _onProgressLoad;
        Callback _onFinishLoad;
    };

    // With `autoUnload` and an active level, nothing of the new level starts before
    // the active one has reported its unload finished.
    void LoadLevel(int32_t index, Callback onStartLoad = {}, ProgressCallback onProgressLoad = {},
                   Callback onFinishLoad = {}, bool autoUnload = true);
    // Unloads the first copy made whose id is the id of the sequence's record for `index`.
    void Unload(int32_t index, Callback onFinishUnload = {});

    Level* ActiveLevel() const;
    template <class T>
    T* GetActiveLevel() const {
        return dynamic_cast<T*>(ActiveLevel());
    }
    template <class T>
    std::shared_ptr<T> GetActiveLevelData() const {
        return std::dynamic_pointer_cast<T>(m_activeLevelData);
    }
    const std::shared_ptr<LevelData>& ActiveLevelData() const { return m_activeLevelData; }
    void SetActiveLevelData(std::shared_ptr<LevelData> levelData) {
        m_activeLevelData = std::move(levelData);
    }

    VelmoraTools::LevelSequence* LevelSequence() const { return m_levelSequence.get(); }
    VelmoraTools::LevelSequence* GetLevelSequence() const { return m_levelSequence.get(); }
    void SetLevelSequence(std::shared_ptr<VelmoraTools::LevelSequence> sequence) {
        m_levelSequence = std::move(sequence);
    }

    // The number of load requests received so far.
    int32_t LoadedLevelDataCount() const { return static_cast<int32_t>(m_loadingLevelsInfo.size()); }
    const std::vector<std::shared_ptr<LevelData>>& GetAllLoadedLevelData() const { return m_loadedLevels; }
    // Null, with an error line, outside the list.
    std::shared_ptr<LevelData> GetLoadedLevelDataAt(int32_t index) const;
    const std::vector<sLoadingLevelInfos>& LoadingLevelsInfo() const { return m_loadingLevelsInfo; }

    // Level templates named by data assets.
    void RegisterLevelTemplate(const std::string& name, engine::SceneObject& levelTemplate);
    engine::SceneObject* FindLevelTemplate(const std::string& name) const;

private:
    void AddLevel(const sLoadingLevelInfos& request);

    std::shared_ptr<VelmoraTools::LevelSequence> m_levelSequence;
    std::vector<std::shared_ptr<LevelData>> m_loadedLevels;
    std::vector<sLoadingLevelInfos> m_loadingLevelsInfo;
    std::shared_ptr<LevelData> m_activeLevelData;
    std::map<std::string, engine::Ref<engine::SceneObject>> m_levelTemplates;
};

}  // namespace VelmoraTools
