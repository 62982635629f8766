#pragma once
// The running game: clocks, scenes, tasks and subsystems, stepped one frame at a
// time in a fixed order:
//   1. clocks advance (real dt capped at 0.1 s; game dt = real dt x time scale), input;
//   2. OnStart for components enabled since the last frame;
//   3. physics steps of 0.02 game seconds while the accumulator allows: OnPhysicsStep,
//      the physics system, then tasks waiting for a physics step;
//   4. OnUpdate, then tasks waiting for a frame, game or real seconds, or a condition;
//      then the systems' animation pass: tweens, animation, inverse kinematics;
//   5. OnLateFrame;
//   6. render;
//   7. tasks waiting for the end of the frame;
//   8. deferred destruction, then scene load and unload operations advance.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/FrameProfile.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/TaskScheduler.h"
#include "engine/Time.h"
#include "engine/WorldSystem.h"

namespace engine {

struct WorldOptions {
    uint32_t seed = 0;
    // Frame length of StepFixed: headless runs and tests are deterministic for a seed.
    double fixedDeltaTime = 1.0 / 60.0;
    bool headless = true;
    // Logs every frame slower than 33 ms with its time per phase (developer builds).
    bool reportSlowFrames = false;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being stepped, or the most recently created one.
    static World* Current() { return s_current; }

    const WorldOptions& Options() const { return m_options; }
    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    TaskScheduler& Tasks() { return m_tasks; }
    SceneManager& Scenes() { return *m_scenes; }

    void Step(double realDeltaTime);
    // Steps `frames` frames of the fixed frame length.
    void StepFixed(int frames = 1);
    // Steps fixed frames until `realSeconds` of frame time have passed.
    void StepSeconds(double realSeconds);

    // A new active object: under `parent`, else a root of the active scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A template: kept apart from every scene, never started or updated; copy it with Instantiate.
    SceneObject& CreateTemplate(std::string name);
    bool IsTemplate(const SceneObject& object) const;
    // Deep copy of a hierarchy. References inside the copied hierarchy point at the copy,
    // references outside stay. The copy's hooks run once the whole copy exists.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // `name` (when not empty) names the copy's root before any of its hooks run.
    SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                             SceneObject* parent = nullptr, std::string name = {});
    // Deferred to the end of the frame; children and components go with their object.
    void Destroy(Object& object);
    void Destroy(Object* object) {
        if (object != nullptr) Destroy(*object);
    }
    // Moves the root of `object` to the persistent scene, which is never unloaded.
    void DontDestroyOnLoad(SceneObject& object);

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // The first active object of that name in the running scenes.
    SceneObject* Find(std::string_view name) const;

    // Systems run in the order of their rank (SystemOrder), not in the order they are added.
    template <class S, class... Args>
    S& AddSystem(Args&&... args);
    template <class S>
    S* GetSystem() const;

    size_t LiveComponentCount() const { return m_live.size() - m_liveHoles; }
    // Counts reparentings and roots moved to another scene, so systems that cache the
    // hierarchy (physics bodies, the interface's canvases) know to look again.
    uint64_t HierarchyVersion() const { return m_hierarchyVersion; }
    // Counts changes to any transform, so systems that mirror poses can skip a sync when nothing moved.
    uint64_t TransformVersion() const { return m_transformVersion; }
    // Advances the counter; the new value stamps the change (Transform::Version).
    uint64_t NoteTransformChanged() { return ++m_transformVersion; }

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    struct TreeSnapshot;
    // `worldPose` null: the copy keeps the original's local pose.
    SceneObject* InstantiateCopy(const SceneObject& original, const Pose* worldPose, SceneObject* parent,
                                 std::string name);
    std::unique_ptr<SceneObject> CloneTree(const SceneObject& source, RefRemap& remap);
    void AttachRoot(std::unique_ptr<SceneObject> object, SceneObject* parent);
    Scene& TargetScene();
    void ActivateTree(SceneObject& root);
    void DeactivateTree(SceneObject& root);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component, bool stopTasks);
    void RunPendingStarts();
    void ProcessDestroyQueue();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void MarkDestroyed(SceneObject& object);
    void ForgetPendingStart(Component& component);
    // Drops a component that is being freed from every list of the world, without hooks.
    void Unlist(Component& component);
    std::vector<SceneObject*>& BorrowScratch();
    void CompactLive();
    template <class Hook>
    void ForEachStartedComponent(FrameHook list, Hook hook);
    void RemoveFromFrameHooks(Component& component);

    static inline World* s_current = nullptr;
    World* m_previousCurrent = nullptr;
    WorldOptions m_options;
    Time m_time;
    TaskScheduler m_tasks;
    std::vector<std::unique_ptr<WorldSystem>> m_systems;
    std::vector<Component*> m_live;  // enabled components of running objects, in enable order
    size_t m_liveHoles = 0;
    // Per frame hook, the live components that override it, in enable order; freed places
    // are null until the end of the frame, as in m_live.
    struct HookList {
        std::vector<Component*> components;
        size_t holes = 0;
    };
    std::array<HookList, FRAME_HOOK_COUNT> m_frameHookLists;
    std::vector<Component*> m_pendingStart;
    std::vector<Object*> m_destroyQueue;
    double m_physicsAccumulator = 0.0;
    FrameProfile m_profile;
    Scene* m_buildTarget = nullptr;
    uint64_t m_hierarchyVersion = 0;
    uint64_t m_transformVersion = 0;
    // Lists of the tree walks in progress, by nesting level (see TreeSnapshot).
    std::deque<std::vector<SceneObject*>> m_scratch;  // deque: levels never move
    size_t m_scratchDepth = 0;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<Scene> m_templates;
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (Scene* scene : m_scenes->RunningScenes()) {
        for (SceneObject* root : scene->RootObjects()) {
            if (includeInactive || root->ActiveSelf()) root->AppendFromTree(found, includeInactive);
        }
    }
    return found;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Scene* scene : m_scenes->RunningScenes()) {
        for (SceneObject* root : scene->RootObjects()) {
            if (!includeInactive && !root->ActiveSelf()) continue;
            if (T* component = root->FirstInTree<T>(includeInactive)) return component;
        }
    }
    return nullptr;
}

template <class S, class... Args>
S& World::AddSystem(Args&&... args) {
    static_assert(std::is_base_of_v<WorldSystem, S>);
    auto system = std::make_unique<S>(std::forward<Args>(args)...);
    S& added = *system;
    if constexpr (requires { S::ORDER; }) system->m_order = S::ORDER;
    const auto after =
        std::upper_bound(m_systems.begin(), m_systems.end(), system->m_order,
                         [](SystemOrder order, const auto& other) { return order < other->m_order; });
    m_systems.insert(after, std::move(system));
    return added;
}

template <class S>
S* World::GetSystem() const {
    for (const auto& system : m_systems) {
        if (auto* match = dynamic_cast<S*>(system.get())) return match;
    }
    return nullptr;
}

}  // namespace engine
