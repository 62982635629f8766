#pragma once
// Registered scene builders by build index, and the loading and unloading of
// scenes over several frames. Operations run one after another, in request order.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Event.h"
#include "engine/Scene.h"

namespace engine {

class World;

enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    void Register(int buildIndex, std::string name, Builder builder);
    bool IsRegistered(int buildIndex) const { return m_registry.count(buildIndex) > 0; }
    // -1 when no scene of that name is registered.
    int BuildIndexOf(const std::string& name) const;
    size_t RegisteredCount() const { return m_registry.size(); }

    // Frame 1 creates the scene (and in single mode unloads every other scene),
    // frame 2 builds its objects, frame 3 starts them and completes. Returns null
    // (with an error line) for an unknown build index.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Frame 1 deactivates the scene's objects, frame 2 destroys them and completes.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    Scene* ActiveScene() const { return m_active; }
    bool SetActiveScene(Scene& scene);
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneByName(const std::string& name) const;
    // Loaded scenes, not counting the persistent one.
    size_t LoadedSceneCount() const;
    std::vector<Scene*> LoadedScenes() const;
    Scene& PersistentScene() { return *m_persistent; }
    bool IsBusy() const { return !m_queue.empty(); }

    Event<Scene&, LoadSceneMode> SceneLoaded;
    Event<Scene&> SceneUnloaded;

    // Advances the front operation by one stage; called by the world at the end of a frame.
    void Advance();
    // Destroys every scene (used when the world shuts down).
    void TearDown();
    std::vector<Scene*> RunningScenes() const;
    // Where objects made without a parent go: the active scene; while a single-mode load
    // tears the old scenes down, the scene on its way in; else the persistent scene.
    Scene& CreationScene();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    struct Operation {
        enum class Kind { Load, Unload } kind;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        uint64_t sceneHandle = 0;
        Scene* scene = nullptr;
        int stage = 0;
        std::shared_ptr<AsyncOperation> progress;
    };
    void AdvanceLoad(Operation& operation);
    void AdvanceUnload(Operation& operation);
    void UnloadNow(Scene& scene);
    void DestroyRoots(Scene& scene);
    void RunBuilder(const Operation& operation);
    Scene* FindByHandle(uint64_t handle) const;
    void RemoveScene(Scene& scene);

    World& m_world;
    std::map<int, Entry> m_registry;
    std::deque<Operation> m_queue;
    std::vector<std::unique_ptr<Scene>> m_scenes;  // loaded and loading, in load order
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    Scene* m_incoming = nullptr;
};

}  // namespace engine
