/*
 * Carries a load request from a level index to a private record copy that is loading. LoadLevel
 * notes the request and, if asked, unloads the active record first, with AddLevel continuing from
 * the unload callback. AddLevel fetches the sequence's record, clones it and starts the clone.
 * Starting a load does not change the active record; that happens through SetActiveLevelData.
 */
#include "levels/LevelManager.h"

#include "engine/Log.h"
#include "levels/Level.h"

namespace VelmoraTools {

void LevelManager::LoadLevel(int32_t index, Callback onStartLoad, ProgressCallback onProgressLoad,
                             Callback onFinishLoad, bool autoUnload) {
    sLoadingLevelInfos request{index, std::move(onStartLoad), std::move(onProgressLoad),
                               std::move(onFinishLoad)};
    // Noted before the sequence is consulted, so a request that finds no record still counts in
    // LoadedLevelDataCount.
    m_loadingLevelsInfo.push_back(request);
    if (m_activeLevelData && autoUnload) {
        // The manager may be gone by the time the unload reports back.
        engine::Ref<LevelManager> self(this);
        // The request is captured by value because the callback may run after LoadLevel has
        // returned.
        m_activeLevelData->Unload([self, request] {
            if (LevelManager* manager = self.Get()) manager->AddLevel(request);
        });
        return;
    }
    AddLevel(request);
}

void LevelManager::AddLevel(const sLoadingLevelInfos& request) {
    // Runs before the checks below, so a start callback can be followed by an error line and no
    // finish callback.
    if (request._onStartLoad) request._onStartLoad();
    if (!m_levelSequence) {
        engine::Log::Error("[LevelManager] no level sequence; level {0} not loaded", request._index);
        return;
    }
    std::shared_ptr<LevelData> authored = m_levelSequence->GetLevel(request._index);
    if (!authored) {
        engine::Log::Error("[LevelManager] no level record for level {0}; nothing loaded", request._index);
        return;
    }
    std::shared_ptr<LevelData> copy = authored->Clone();
    // Must precede the load: a record may ask Manager() which world to load into.
    copy->SetManager(this);
    copy->LoadLevel(request._onProgressLoad, request._onFinishLoad);
    m_loadedLevels.push_back(std::move(copy));
}

void LevelManager::Unload(int32_t index, Callback onFinishUnload) {
    if (!m_levelSequence) {
        engine::Log::Error("[LevelManager] no level sequence; level {0} not unloaded", index);
        return;
    }
    std::shared_ptr<LevelData> authored = m_levelSequence->GetLevel(index);
    if (!authored) {
        engine::Log::Error("[LevelManager] no level record for level {0}; nothing unloaded", index);
        return;
    }
    for (const std::shared_ptr<LevelData>& loaded : m_loadedLevels) {
        // Clones are separate objects from the authored record, so they are matched by id. Two
        // indices that loop to one record therefore select the same copy.
        if (loaded->Id() == authored->Id()) {
            loaded->UnloadLevel(std::move(onFinishUnload));
            return;
        }
    }
    engine::Log::Error("[LevelManager] no loaded level has the id '{0}' of level {1}; nothing unloaded",
                       authored->Id(), index);
}

Level* LevelManager::ActiveLevel() const {
    return m_activeLevelData ? m_activeLevelData->Level() : nullptr;
}

std::shared_ptr<LevelData> LevelManager::GetLoadedLevelDataAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_loadedLevels.size()) {
        engine::Log::Error("[LevelManager] loaded level {0} is out of range (there are {1})", index,
                           m_loadedLevels.size());
        return nullptr;
    }
    return m_loadedLevels[static_cast<size_t>(index)];
}

void LevelManager::RegisterLevelTemplate(const std::string& name, engine::SceneObject& levelTemplate) {
    m_levelTemplates[name] = engine::Ref<engine::SceneObject>(levelTemplate);
}

engine::SceneObject* LevelManager::FindLevelTemplate(const std::string& name) const {
    const auto found = m_levelTemplates.find(name);
    return found != m_levelTemplates.end() ? found->second.Get() : nullptr;
}

}  // namespace VelmoraTools
