/*
 * Carries out scene loads and unloads as queued operations, moving the front one forward by a
 * single stage each time Advance runs. A load takes three calls (create, build, start) and an
 * unload two (deactivate, destroy), and an operation leaves the queue before its AsyncOperation
 * completes. m_scenes owns the scenes, while m_active and m_incoming are plain pointers into it;
 * the persistent scene sits outside, so loops over m_scenes pass it by. An unload remembers a
 * handle instead of a pointer, because an operation ahead of it may free the scene.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
// Progress reported once a stage is done: a load shows 0.3 after its first stage and 0.9 after its
// second, an unload 0.5 after its first. The last stage of either calls Complete instead.
constexpr float PROGRESS_CREATED = 0.3f;
constexpr float PROGRESS_BUILT = 0.9f;
constexpr float PROGRESS_DEACTIVATED = 0.5f;
}  // namespace

SceneManager::SceneManager(World& world)
    : m_world(world), m_persistent(std::make_unique<Scene>(world, "DontDestroyOnLoad", -1)) {
    m_persistent->m_running = true;
    // A fresh world has one empty running scene so that objects can be made at once.
    auto untitled = std::make_unique<Scene>(world, "Untitled", -1);
    untitled->m_running = true;
    // Taken before the move below; moving the unique_ptr leaves the Scene where it is, so the
    // pointer stays valid.
    m_active = untitled.get();
    m_scenes.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    if (!builder) {
        Log::Error("Scene '{0}' ({1}) has no builder; not registered", name, buildIndex);
        return;
    }
    // Registering an index again replaces its entry. Queued loads hold the index alone, so one
    // still waiting uses whatever is registered when its stages run.
    m_registry[buildIndex] = Entry{std::move(name), std::move(builder)};
}

// The map is walked in index order, so when 2 and 4 share a name the answer is 2.
int SceneManager::BuildIndexOf(const std::string& name) const {
    for (const auto& [index, entry] : m_registry) {
        if (entry.name == name) return index;
    }
    return -1;
}

// Only queues the request; no scene changes before Advance reaches it. The caller and the queued
// operation share one AsyncOperation, which is how later stages report back.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("Scene with build index {0} is not registered; nothing loaded", buildIndex);
        return nullptr;
    }
    Operation operation{Operation::Kind::Load};
    operation.buildIndex = buildIndex;
    operation.mode = mode;
    operation.progress = std::make_shared<AsyncOperation>();
    m_queue.push_back(operation);
    return operation.progress;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{0}' is not registered; nothing loaded", name);
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

// Asking twice for the same scene is harmless: the second operation no longer finds the handle and
// simply completes.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    if (&scene == m_persistent.get()) {
        Log::Error("The persistent scene cannot be unloaded");
        return nullptr;
    }
    Operation operation{Operation::Kind::Unload};
    operation.buildIndex = scene.BuildIndex();
    operation.sceneHandle = scene.Handle();
    operation.progress = std::make_shared<AsyncOperation>();
    m_queue.push_back(operation);
    return operation.progress;
}

// Considers running scenes only. If the same build index was loaded twice additively, the one
// loaded first is unloaded.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (scene == nullptr) {
        Log::Error("No loaded scene has build index {0}; nothing unloaded", buildIndex);
        return nullptr;
    }
    return UnloadSceneAsync(*scene);
}

bool SceneManager::SetActiveScene(Scene& scene) {
    // The persistent scene is running too, so the flag alone would let it through.
    if (!scene.m_running || &scene == m_persistent.get()) {
        Log::Error("SetActiveScene: '{0}' is not a loaded scene", scene.Name());
        return false;
    }
    m_active = &scene;
    return true;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& scene : m_scenes) {
        if (scene->m_running && scene->BuildIndex() == buildIndex) return scene.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& scene : m_scenes) {
        if (scene->m_running && scene->Name() == name) return scene.get();
    }
    return nullptr;
}

size_t SceneManager::LoadedSceneCount() const {
    return LoadedScenes().size();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : m_scenes) {
        if (scene->m_running) loaded.push_back(scene.get());
    }
    return loaded;
}

std::vector<Scene*> SceneManager::RunningScenes() const {
    std::vector<Scene*> running = LoadedScenes();
    running.push_back(m_persistent.get());
    return running;
}

// Looks at scenes that are not running as well: the second stage of an unload must find the scene
// its first stage has stopped.
Scene* SceneManager::FindByHandle(uint64_t handle) const {
    for (const auto& scene : m_scenes) {
        if (scene->Handle() == handle) return scene.get();
    }
    return nullptr;
}

void SceneManager::Advance() {
    if (m_queue.empty()) return;
    // Hooks and handlers may queue more operations while this one is worked on; adding at the end
    // of a deque leaves references to its elements valid.
    Operation& operation = m_queue.front();
    if (operation.kind == Operation::Kind::Load) {
        AdvanceLoad(operation);
    } else {
        AdvanceUnload(operation);
    }
}

void SceneManager::AdvanceLoad(Operation& operation) {
    switch (operation.stage) {
        case 0: {
            const Entry& entry = m_registry.at(operation.buildIndex);
            m_scenes.push_back(std::make_unique<Scene>(m_world, entry.name, operation.buildIndex));
            operation.scene = m_scenes.back().get();
            if (operation.mode == LoadSceneMode::Single) {
                // What the old scenes' hooks make while they go belongs to the new scene.
                Scene* previousIncoming = std::exchange(m_incoming, operation.scene);
                // LoadedScenes returns a copy, which the loop needs because UnloadNow erases from
                // m_scenes. The new scene is already in m_scenes but not running, so it is not in
                // the list and survives.
                for (Scene* scene : LoadedScenes()) UnloadNow(*scene);
                // From here until the last stage no scene is active, so CreationScene falls back
                // to the persistent scene.
                m_incoming = previousIncoming;
            }
            operation.progress->m_progress = PROGRESS_CREATED;
            operation.stage = 1;
            return;
        }
        case 1: {
            // The scene is not running yet, so components added by the builder get no OnCreate
            // here; their hooks wait for the last stage.
            RunBuilder(operation);
            operation.progress->m_progress = PROGRESS_BUILT;
            operation.stage = 2;
            return;
        }
        default: {
            Scene& scene = *operation.scene;
            // Must come before the loop: IsRunning reads this flag, and without it no root would
            // be activated. Roots switched off by the builder are skipped.
            scene.m_running = true;
            // An additive load becomes active only if nothing else is.
            if (operation.mode == LoadSceneMode::Single || m_active == nullptr) m_active = &scene;
            for (SceneObject* root : scene.RootObjects()) {
                if (root->IsRunning()) m_world.ActivateTree(*root);
            }
            // Copied out because pop_front destroys the operation that the reference points to.
            // Popping before the event means a SceneLoaded handler finds this load gone from the
            // queue and can request another.
            const LoadSceneMode mode = operation.mode;
            std::shared_ptr<AsyncOperation> progress = operation.progress;
            m_queue.pop_front();
            SceneLoaded.Invoke(scene, mode);
            progress->Complete();
            return;
        }
    }
}

void SceneManager::RunBuilder(const Operation& operation) {
    // The build target is put back however the builder ends.
    struct BuildTarget {
        World& world;
        Scene* previous;
        BuildTarget(World& w, Scene* scene) : world(w), previous(std::exchange(w.m_buildTarget, scene)) {}
        ~BuildTarget() { world.m_buildTarget = previous; }
    } target(m_world, operation.scene);
    const Entry& entry = m_registry.at(operation.buildIndex);
    // An exception must not escape: the stage number is raised only after this method returns, so
    // the operation would stay at the front and run the builder again on the next Advance.
    try {
        entry.builder(*operation.scene);
    } catch (const std::exception& error) {
        Log::Error("Scene '{0}' ({1}) failed to build: {2}; it loads with what was built", entry.name,
                   operation.buildIndex, error.what());
    } catch (...) {
        Log::Error("Scene '{0}' ({1}) failed to build: unknown error; it loads with what was built",
                   entry.name, operation.buildIndex);
    }
}

Scene& SceneManager::CreationScene() {
    // m_active still points at a scene while its roots are being destroyed, so the m_unloading
    // test is what keeps new objects out of it.
    if (m_active != nullptr && !m_active->m_unloading) return *m_active;
    if (m_incoming != nullptr) return *m_incoming;
    return *m_persistent;
}

void SceneManager::AdvanceUnload(Operation& operation) {
    Scene* scene = FindByHandle(operation.sceneHandle);
    if (scene == nullptr) {
        // Already gone (a single-mode load took it): the request is fulfilled.
        std::shared_ptr<AsyncOperation> progress = operation.progress;
        m_queue.pop_front();
        progress->Complete();
        return;
    }
    if (operation.stage == 0) {
        // Roots are deactivated while m_running is still set. Clearing it first would make
        // IsRunning false for each root, and DeactivateTree would be skipped.
        for (SceneObject* root : scene->RootObjects()) {
            m_world.MarkDestroyed(*root);
            if (root->IsRunning()) m_world.DeactivateTree(*root);
        }
        scene->m_running = false;
        operation.progress->m_progress = PROGRESS_DEACTIVATED;
        operation.stage = 1;
        // The scene lives on until the next stage but may no longer be active. RemoveScene then
        // picks a successor, unless SetActiveScene has named one in between.
        if (m_active == scene) m_active = nullptr;
        return;
    }
    std::shared_ptr<AsyncOperation> progress = operation.progress;
    m_queue.pop_front();
    UnloadNow(*scene);
    progress->Complete();
}

// The order matters: SceneUnloaded handlers receive a scene whose roots have been destroyed but
// which still exists, and RemoveScene then frees it. A reference kept by a handler dangles
// afterwards.
void SceneManager::UnloadNow(Scene& scene) {
    DestroyRoots(scene);
    scene.m_running = false;
    SceneUnloaded.Invoke(scene);
    RemoveScene(scene);
}

void SceneManager::DestroyRoots(Scene& scene) {
    scene.m_unloading = true;
    // Roots added by the hooks of those going (through a Scene reference) go too; a few
    // rounds at most, and anything left is freed with the scene, which unlists it.
    constexpr int MAX_ROUNDS = 8;
    for (int round = 0; round < MAX_ROUNDS && !scene.m_roots.empty(); ++round) {
        const std::vector<SceneObject*> roots = scene.RootObjects();
        // The whole batch is marked before the first root is destroyed, so hooks that run on the
        // way find the other roots marked too.
        for (SceneObject* root : roots) m_world.MarkDestroyed(*root);
        for (SceneObject* root : roots) m_world.DestroyObjectNow(*root);
    }
}

// Frees the scene, so the argument must not be used once erase_if has run. If the active scene
// went, the earliest loaded one still running takes over: with A active and B and C loaded after
// it, removing A makes B active. A scene still loading is passed over.
void SceneManager::RemoveScene(Scene& scene) {
    if (m_active == &scene) m_active = nullptr;
    std::erase_if(m_scenes, [&scene](const auto& owned) { return owned.get() == &scene; });
    if (m_active == nullptr) {
        for (const auto& remaining : m_scenes) {
            if (remaining->m_running) {
                m_active = remaining.get();
                break;
            }
        }
    }
}

// Pending operations are dropped without Complete, and SceneUnloaded is not raised for the scenes
// destroyed here. Scenes go in reverse load order; the persistent one loses its roots last, and
// its Scene stays until the manager itself is destroyed.
void SceneManager::TearDown() {
    m_queue.clear();
    while (!m_scenes.empty()) {
        DestroyRoots(*m_scenes.back());
        m_scenes.pop_back();
    }
    m_active = nullptr;
    DestroyRoots(*m_persistent);
}

}  // namespace engine
