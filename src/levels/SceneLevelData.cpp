/*
 * Brings a level in as an additively loaded scene and takes it out by unloading that scene. Load
 * starts the operation and hands a task to the runner, which polls it frame by frame and then
 * calls BindLoadedScene to find the level component and link it with this record and the manager.
 * The finish callback of a load comes only after a successful bind; a missing world, scene or
 * level component ends the load without it. Unload polls in the same way.
 */
#include "levels/SceneLevelData.h"

#include "engine/AsyncOperation.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "levels/LevelManager.h"
#include "levels/SceneLevel.h"
#include "levels/SceneLevelTaskRunner.h"

namespace VelmoraTools {

engine::World* SceneLevelData::TargetWorld() const {
    // The owning manager's world takes precedence, and the current world serves only when there is
    // no manager.
    if (LevelManager* manager = Manager()) return &manager->GetWorld();
    return engine::World::Current();
}

void SceneLevelData::Load(ProgressCallback onProgressLoad, Callback onFinishLoad) {
    engine::World* world = TargetWorld();
    if (world == nullptr) {
        engine::Log::Error("[LevelManager] ({0}) : no world to load scene {1} into", m_id, m_sceneIndex);
        return;
    }
    // An unknown build index gives no operation (the scene manager logs why): the
    // request then stays unfinished, like a scene without a level.
    m_asyncOperation = world->Scenes().LoadSceneAsync(m_sceneIndex, engine::LoadSceneMode::Additive);
    if (!m_asyncOperation) return;
    // The task holds this pointer, which keeps the record alive while the scene loads. It needs a
    // record owned by a shared_ptr, as Clone provides.
    auto self = std::static_pointer_cast<SceneLevelData>(shared_from_this());
    SceneLevelTaskRunner* runner = SceneLevelTaskRunner::Instance();
    if (runner == nullptr) return;  // the application is quitting
    runner->StartTask(CheckLoadProgression(std::move(self), m_asyncOperation, std::move(onProgressLoad),
                                           std::move(onFinishLoad)));
}

// Parameters are taken by value because the coroutine keeps its own copies across suspensions,
// where references to the caller's variables could dangle.
engine::Task SceneLevelData::CheckLoadProgression(std::shared_ptr<SceneLevelData> self,
                                                  std::shared_ptr<engine::AsyncOperation> operation,
                                                  ProgressCallback onProgressLoad, Callback onFinishLoad) {
    while (!operation->IsDone()) {
        // Reported only while the operation is unfinished, so callers cannot count on a last call
        // at full progress.
        if (onProgressLoad) onProgressLoad(operation->Progress());
        co_await engine::NextFrame();
    }
    co_await engine::Wait(0.0);
    self->BindLoadedScene(std::move(onFinishLoad));
}

void SceneLevelData::BindLoadedScene(Callback onFinishLoad) {
    // Looked up again because frames may have passed since Load.
    engine::World* world = TargetWorld();
    if (world == nullptr) return;
    engine::SceneManager& scenes = world->Scenes();
    engine::Scene* scene = scenes.GetSceneByBuildIndex(m_sceneIndex);
    if (scene == nullptr) return;  // unloaded again before the check resumed
    scenes.SetActiveScene(*scene);

    const std::vector<engine::SceneObject*> roots = scene->RootObjects();
    SceneLevel* found = nullptr;
    for (engine::SceneObject* root : roots) {
        // Roots are searched in order and the first level found wins.
        found = root->GetComponentInChildren<SceneLevel>(false);
        if (found != nullptr) break;
    }
    if (found == nullptr) {
        engine::Log::Error("[LevelManager] ({0}) : Level not founded in the scene '{1}'!", m_id,
                           scene->Name());
        return;
    }

    found->SetLevelData(shared_from_this());
    found->SetRootObjects(roots);
    // Set before the record becomes active, because the manager's ActiveLevel reads the level
    // through its active record. Both links are in place by the time OnLevelCreated and the finish
    // callback run.
    SetLevel(found);
    if (LevelManager* manager = Manager()) manager->SetActiveLevelData(shared_from_this());
    OnLevelCreated(*found);
    engine::Log::Info(LOAD_ENDED_MESSAGE);
    if (onFinishLoad) onFinishLoad();
}

void SceneLevelData::Unload(Callback onFinishUnload) {
    engine::World* world = TargetWorld();
    if (world == nullptr) {
        engine::Log::Error("[LevelManager] ({0}) : no world to unload scene {1} from", m_id, m_sceneIndex);
        return;
    }
    // A scene that is no longer loaded is already unloaded: report it finished rather
    // than leave the caller (an automatic unload before the next load) waiting for ever.
    std::shared_ptr<engine::AsyncOperation> operation;
    // When the scene is absent the operation stays null, which skips the polling loop in
    // CheckUnloadProgression, so the callback still arrives through the same task.
    if (world->Scenes().GetSceneByBuildIndex(m_sceneIndex) != nullptr) {
        operation = world->Scenes().UnloadSceneAsync(m_sceneIndex);
    } else {
        engine::Log::Warning("[LevelManager] ({0}) : scene {1} is not loaded; nothing to unload", m_id,
                             m_sceneIndex);
    }
    SceneLevelTaskRunner* runner = SceneLevelTaskRunner::Instance();
    if (runner == nullptr) return;  // the application is quitting
    runner->StartTask(CheckUnloadProgression(std::move(operation), std::move(onFinishUnload)));
}

engine::Task SceneLevelData::CheckUnloadProgression(std::shared_ptr<engine::AsyncOperation> operation,
                                                    Callback onFinishUnload) {
    while (operation && !operation->IsDone()) co_await engine::NextFrame();
    co_await engine::Wait(0.0);
    if (onFinishUnload) onFinishUnload();
}

// Does nothing here; it is called once the level, record and manager are linked, before the finish
// callback.
void SceneLevelData::OnLevelCreated(SceneLevel&) {}

void SceneLevelData::OnCreated() {}

std::shared_ptr<LevelData> SceneLevelData::Clone() const {
    auto copy = std::make_shared<SceneLevelData>(*this);
    // The copy must not share a load operation with its source; the base copy constructor already
    // leaves out the level and manager links.
    copy->m_asyncOperation.reset();
    // Runs before LevelManager::AddLevel sets the owner, so Manager() called in here gives the
    // registered manager.
    copy->OnCreated();
    return copy;
}

}  // namespace VelmoraTools
