/*
 * Runs one world: Step() takes a frame from clocks and input through physics, updates, poses and
 * rendering to cleanup, and the remaining methods create, copy, activate and destroy the objects
 * those phases work on. Components enter the live and frame-hook lists in EnableComponent() and
 * leave by having their slots set to null, so a pass in progress keeps its indices; CompactLive()
 * closes the gaps late in the frame. Destroy() only flags and queues, and ProcessDestroyQueue()
 * does the work after the end-of-frame waits. Worlds share s_current, which Step() borrows and
 * then restores.
 */
#include "engine/World.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"

namespace engine {

namespace {
// Physics steps tolerate the rounding of summed frame times.
constexpr double STEP_TOLERANCE = 1e-9;

// Worlds alive now, oldest first: a world may outlive the one that was current when it was
// made (`world = std::make_unique<World>()` destroys the old one after the new one is built).
std::vector<World*>& LiveWorlds() {
    // Local to the function, so the list is built on first use, even by a world constructed during
    // static initialization.
    static std::vector<World*> worlds;
    return worlds;
}

// For walks that run no hooks, so the hierarchy cannot change under them.
template <class Visit>
void ForEachInTree(SceneObject& root, Visit visit) {
    // The visitor is passed by value and copied at each level, so one that gathers a result has to
    // capture it by reference, as Find() does.
    visit(root);
    for (size_t i = 0; i < root.ChildCount(); ++i) ForEachInTree(*root.Child(i), visit);
}

// Depth first, in hierarchy order. `activeOnly` leaves out inactive objects and all below them.
void CollectTree(SceneObject& object, std::vector<SceneObject*>& out, bool activeOnly) {
    if (activeOnly && !object.ActiveSelf()) return;
    out.push_back(&object);
    for (const auto& child : object.Children()) CollectTree(*child, out, activeOnly);
}

// Hooks may move objects out of a tree while it is walked; those are left alone.
bool StillInTree(const SceneObject& object, const SceneObject& root) {
    return &object == &root || object.IsChildOf(root);
}
}  // namespace

// Hooks run during a walk may start walks of their own, so each nesting level has its
// own list; the lists are kept so that activating pooled copies does not allocate.
struct World::TreeSnapshot {
    World& world;
    std::vector<SceneObject*>& objects;
    TreeSnapshot(World& owner, SceneObject& root, bool activeOnly)
        : world(owner), objects(owner.BorrowScratch()) {
        CollectTree(root, objects, activeOnly);
    }
    ~TreeSnapshot() {
        objects.clear();
        // Lowering the depth by one hands back the most recently borrowed list, so snapshots have
        // to end in the reverse order of their creation; keeping them as scoped locals gives that.
        --world.m_scratchDepth;
    }
    TreeSnapshot(const TreeSnapshot&) = delete;
    TreeSnapshot& operator=(const TreeSnapshot&) = delete;
};

std::vector<SceneObject*>& World::BorrowScratch() {
    // A nested walk may add a list here while outer snapshots hold references to theirs, so this
    // relies on m_scratch growing without moving its elements.
    if (m_scratch.size() <= m_scratchDepth) m_scratch.emplace_back();
    std::vector<SceneObject*>& list = m_scratch[m_scratchDepth++];
    list.clear();
    return list;
}

World::World(WorldOptions options)
    : m_previousCurrent(s_current),
      m_options(options),
      m_tasks(m_time),
      m_scenes(std::make_unique<SceneManager>(*this)),
      m_templates(std::make_unique<Scene>(*this, "Templates", -1)) {
    // The new world stays current after construction. The one it displaces was saved in
    // m_previousCurrent by the initializer list, for the destructor to fall back on.
    s_current = this;
    LiveWorlds().push_back(this);
    Random::Shared().Seed(options.seed);
}

World::~World() {
    // Made current for the teardown, so that code run by it finds this world and not another one.
    World* previous = std::exchange(s_current, this);
    m_scenes->TearDown();
    for (SceneObject* root : m_templates->RootObjects()) MarkDestroyed(*root);
    m_templates->m_roots.clear();
    // Systems go after the scenes and templates, so they still exist while the objects are torn
    // down.
    m_systems.clear();
    std::vector<World*>& live = LiveWorlds();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // With worlds A and then B, deleting B while it is current goes back to A, and deleting A
    // leaves B current. If the chosen world is null or no longer alive, the youngest live one
    // takes over, or null when none is left.
    World* next = previous == this ? m_previousCurrent : previous;
    if (std::find(live.begin(), live.end(), next) == live.end()) next = live.empty() ? nullptr : live.back();
    s_current = next;
}

void World::Step(double realDeltaTime) {
    // Saved and put back at the end, so stepping several worlds in turn does not change which one
    // is current outside their frames.
    World* previous = std::exchange(s_current, this);
    const bool profiling = m_options.reportSlowFrames;
    auto mark = [this, profiling](FrameProfile::Phase phase) {
        if (profiling) m_profile.Mark(phase);
    };
    if (profiling) m_profile.Begin();

    // 1. Clocks and input.
    const double gameDelta = m_time.BeginFrame(realDeltaTime);
    for (auto& system : m_systems) system->OnFrameBegin(*this);
    mark(FrameProfile::Phase::Input);

    // 2. First-frame hooks.
    RunPendingStarts();
    mark(FrameProfile::Phase::Start);

    // 3. Physics steps of game time.
    int physicsSteps = 0;
    // From an empty accumulator, a game delta of 0.05 s runs two steps and carries 0.01 s into the
    // next frame. A paused game adds 0 and runs none. At time scale 1 the cap on frame time limits
    // a frame to five steps.
    m_physicsAccumulator += gameDelta;
    while (m_physicsAccumulator + STEP_TOLERANCE >= Time::PHYSICS_STEP) {
        m_physicsAccumulator -= Time::PHYSICS_STEP;
        ++physicsSteps;
        m_time.BeginPhysicsStep();
        m_tasks.OnPhysicsStepBegin();
        ForEachStartedComponent(FrameHook::PhysicsStep,
                                [](Component& c) { c.RunHook(&Component::OnPhysicsStep, "OnPhysicsStep"); });
        for (auto& system : m_systems) system->OnPhysicsStep(*this, Time::PHYSICS_STEP);
        // Tasks resume after the components and systems of the same step but before
        // EndPhysicsStep(), so DeltaTime() still reads the step length for them.
        m_tasks.RunPhysicsStepWaits();
        m_time.EndPhysicsStep();
    }
    // A step admitted by the tolerance, say at 0.0199999999999, leaves a tiny negative remainder,
    // which is dropped here and not carried on.
    if (m_physicsAccumulator < 0.0) m_physicsAccumulator = 0.0;
    mark(FrameProfile::Phase::Physics);

    // 4. Frame hooks, then tasks waiting for the frame.
    ForEachStartedComponent(FrameHook::Update,
                            [](Component& c) { c.RunHook(&Component::OnUpdate, "OnUpdate"); });
    m_tasks.RunFrameWaits();
    mark(FrameProfile::Phase::Update);

    // 4b. Poses: tweens, animation, then inverse kinematics over the animated pose.
    for (auto& system : m_systems) system->OnAnimate(*this);
    mark(FrameProfile::Phase::Animation);

    // 5. Late-frame hooks.
    ForEachStartedComponent(FrameHook::LateFrame,
                            [](Component& c) { c.RunHook(&Component::OnLateFrame, "OnLateFrame"); });
    for (auto& system : m_systems) system->OnLateFrame(*this);
    mark(FrameProfile::Phase::LateFrame);

    // 6. Render.
    if (!m_options.headless) {
        for (auto& system : m_systems) system->OnRender(*this);
    }
    mark(FrameProfile::Phase::Render);

    // 7. Tasks waiting for the end of the frame.
    m_tasks.RunEndOfFrameWaits();
    mark(FrameProfile::Phase::EndOfFrame);

    // 8. Deferred destruction, then scene operations.
    ProcessDestroyQueue();
    CompactLive();
    m_scenes->Advance();
    for (auto& system : m_systems) system->OnFrameEnd(*this);
    mark(FrameProfile::Phase::Cleanup);

    if (profiling && FrameProfile::IsSlowFrame(m_time.FrameCount(), m_profile.TotalSeconds())) {
        Log::Warning("Slow frame {0}: {1}", m_time.FrameCount(), m_profile.Describe(physicsSteps));
    }
    s_current = previous;
}

void World::StepFixed(int frames) {
    for (int i = 0; i < frames; ++i) Step(m_options.fixedDeltaTime);
}

void World::StepSeconds(double realSeconds) {
    // A span of 0.05 s at a fixed delta of 0.02 s gives 2.5, rounded up to 3 frames. Subtracting
    // 1e-9 keeps a quotient such as 5.0000000001, which is 5 plus rounding error, from costing a
    // sixth frame.
    const int frames = static_cast<int>(std::ceil(realSeconds / m_options.fixedDeltaTime - 1e-9));
    StepFixed(frames);
}

template <class Hook>
void World::ForEachStartedComponent(FrameHook list, Hook hook) {
    // Components enabled during the pass wait for their OnStart next frame.
    const std::vector<Component*>& components = m_frameHookLists[static_cast<size_t>(list)].components;
    // The count is fixed before the first hook and the walk goes by index, because a hook may
    // enable a component and make the vector reallocate. Slots nulled by a hook are skipped, since
    // removal does not shift the rest.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = components[i];
        if (component != nullptr && component->m_started) hook(*component);
    }
}

void World::RunPendingStarts() {
    // The size is read again on each turn: an OnStart that enables another component appends it
    // here, and that one is started in the same pass.
    for (size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* component = m_pendingStart[i];
        // Cleared before the hook runs, so ForgetPendingStart() returns early for a handled entry
        // and does not erase it behind the index.
        component->m_pendingStart = false;
        // A component disabled since it was queued is dropped without its OnStart. With the
        // pending flag now false, enabling it again queues it anew.
        if (!component->m_live || component->m_started) continue;
        component->m_started = true;
        component->RunHook(&Component::OnStart, "OnStart");
    }
    m_pendingStart.clear();
}

Scene& World::TargetScene() {
    // A build target that is already unloading is passed over, so new roots do not end up in a
    // scene that is going away.
    if (m_buildTarget != nullptr && !m_buildTarget->m_unloading) return *m_buildTarget;
    return m_scenes->CreationScene();
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    if (parent == nullptr) return TargetScene().CreateObject(std::move(name));
    auto object = std::make_unique<SceneObject>(std::move(name), *this);
    SceneObject& created = *object;
    // Setting the parent needs no invalidation here, because a new transform starts out stale and
    // reads the parent on its first refresh.
    created.m_parent = parent;
    created.m_scene = parent->m_scene;
    parent->m_children.push_back(std::move(object));
    return created;
}

SceneObject& World::CreateTemplate(std::string name) {
    return m_templates->CreateObject(std::move(name));
}

bool World::IsTemplate(const SceneObject& object) const {
    return object.m_scene == m_templates.get();
}

// Copies depth first, calls no component hooks and assigns no scene; AttachRoot() does that later.
// Each source object and component is paired with its copy in `remap`, and the caller applies it
// only once the whole tree exists, since a reference may lead to a part that is copied later.
std::unique_ptr<SceneObject> World::CloneTree(const SceneObject& source, RefRemap& remap) {
    auto copy = std::make_unique<SceneObject>(source.Name(), *this);
    copy->m_tag = source.m_tag;
    copy->m_layer = source.m_layer;
    copy->m_activeSelf = source.m_activeSelf;
    copy->m_transform.CopyLocalFrom(source.m_transform);
    remap.Map(&source, copy.get());
    for (const auto& component : source.m_components) {
        std::unique_ptr<Component> cloned;
        if (component->m_cloner) {
            const TaskHandle::ComponentCopyScope copyingComponent;
            cloned = component->m_cloner(*component);
        }
        if (!cloned) {
            Log::Error("Instantiate: a component of '{0}' cannot be copied; the copy goes without it",
                       source.Name());
            remap.MapToNothing(component.get());  // references to it must not reach into the template
            continue;
        }
        cloned->m_owner = copy.get();
        remap.Map(component.get(), cloned.get());
        copy->m_components.push_back(std::move(cloned));
    }
    for (const auto& child : source.m_children) {
        std::unique_ptr<SceneObject> childCopy = CloneTree(*child, remap);
        childCopy->m_parent = copy.get();
        copy->m_children.push_back(std::move(childCopy));
    }
    return copy;
}

void World::AttachRoot(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    if (parent != nullptr) {
        object->m_parent = parent;
        // Set on the whole subtree, because CloneTree() gives none of the copied objects a scene.
        object->SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(object));
        return;
    }
    Scene& scene = TargetScene();
    object->SetSceneRecursive(&scene);
    scene.m_roots.push_back(std::move(object));
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
    // No pose given: the copy keeps the template's local pose under its new parent.
    return InstantiateCopy(original, nullptr, parent, {});
}

SceneObject* World::Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, SceneObject* parent, std::string name) {
    const Pose pose{position, rotation};
    return InstantiateCopy(original, &pose, parent, std::move(name));
}

// The order matters: clone, remap the references, name, attach, pose, and only then activate.
// OnCreate and OnEnable therefore run on a copy that already has its final name, parent and pose.
SceneObject* World::InstantiateCopy(const SceneObject& original, const Pose* worldPose, SceneObject* parent,
                                    std::string name) {
    if (original.IsDestroyRequested()) {
        Log::Error("Instantiate: '{0}' is being destroyed; nothing copied", original.Name());
        return nullptr;
    }
    std::unique_ptr<SceneObject> copy;
    {
        RefRemap remap;
        copy = CloneTree(original, remap);
        remap.Apply();
    }
    SceneObject* result = copy.get();
    if (!name.empty()) result->SetName(std::move(name));
    AttachRoot(std::move(copy), parent);
    if (worldPose != nullptr) {
        // Has to follow AttachRoot(), because a world position is stored relative to the parent.
        // Set earlier, it would be kept as a plain local position and then be displaced by the
        // parent's pose.
        result->m_transform.SetPosition(worldPose->position);
        result->m_transform.SetRotation(worldPose->rotation);
    }
    if (result->IsRunning()) ActivateTree(*result);
    return result;
}

// The object stays in place until the queue is processed near the end of the frame. A repeated
// request finds the flag set and returns, so the object is not queued twice.
void World::Destroy(Object& object) {
    if (object.m_destroyRequested) return;
    object.m_destroyRequested = true;
    m_destroyQueue.push_back(&object);
}

void World::DontDestroyOnLoad(SceneObject& object) {
    // The whole tree moves, even when a child is passed in, because a scene's list owns only
    // roots.
    SceneObject& root = object.Root();
    Scene& persistent = m_scenes->PersistentScene();
    if (root.m_scene == &persistent) return;
    if (root.m_scene == nullptr || root.m_scene == m_templates.get()) {
        Log::Error("DontDestroyOnLoad: '{0}' is not in a scene", root.Name());
        return;
    }
    // Noted before the move, so a tree that was already running keeps its state and is not
    // activated a second time.
    const bool wasRunning = root.IsRunning();
    auto& roots = root.m_scene->m_roots;
    auto found =
        std::find_if(roots.begin(), roots.end(), [&root](const auto& p) { return p.get() == &root; });
    if (found == roots.end()) return;
    std::unique_ptr<SceneObject> moved = std::move(*found);
    roots.erase(found);
    moved->SetSceneRecursive(&persistent);
    persistent.m_roots.push_back(std::move(moved));
    ++m_hierarchyVersion;
    if (!wasRunning && root.IsRunning()) ActivateTree(root);
}

SceneObject* World::Find(std::string_view name) const {
    for (Scene* scene : m_scenes->RunningScenes()) {
        for (SceneObject* root : scene->RootObjects()) {
            SceneObject* found = nullptr;
            ForEachInTree(*root, [&](SceneObject& object) {
                // ForEachInTree() cannot stop early, so the null check keeps the first match in
                // hierarchy order while the rest of the tree is still visited.
                if (found == nullptr && object.Name() == name && object.ActiveInHierarchy()) found = &object;
            });
            if (found != nullptr) return found;
        }
    }
    return nullptr;
}

void World::ActivateTree(SceneObject& root) {
    // Every component of the tree is created before any is enabled, so that
    // OnEnable can rely on what its neighbours set up in OnCreate.
    TreeSnapshot tree(*this, root, /*activeOnly=*/true);
    for (SceneObject* object : tree.objects) {
        // The size is read on each turn, because a hook may add components to the object being
        // walked.
        for (size_t i = 0; i < object->m_components.size(); ++i) {
            Component& component = *object->m_components[i];
            if (component.m_created || component.IsDestroyRequested() || !object->IsRunning()) continue;
            // Set before the hook, so a nested activation started from OnCreate does not create
            // the component again.
            component.m_created = true;
            component.RunHook(&Component::OnCreate, "OnCreate");
        }
    }
    for (SceneObject* object : tree.objects) {
        for (size_t i = 0; i < object->m_components.size(); ++i) {
            Component& component = *object->m_components[i];
            if (!component.m_created || !component.m_enabled || component.m_live ||
                component.IsDestroyRequested())
                continue;
            // An earlier OnEnable may have stopped the object from running, and then none of its
            // remaining components may be enabled.
            if (!object->IsRunning()) break;
            EnableComponent(component);
        }
    }
}

void World::DeactivateTree(SceneObject& root) {
    // Inactive objects are included, because components that are not live can still own tasks that
    // have to stop.
    TreeSnapshot tree(*this, root, /*activeOnly=*/false);
    for (SceneObject* object : tree.objects) {
        if (!StillInTree(*object, root)) continue;
        for (size_t i = 0; i < object->m_components.size(); ++i) {
            Component& component = *object->m_components[i];
            if (component.m_live) {
                DisableComponent(component, true);
            } else {
                component.StopAllTasks();
            }
        }
    }
}

void World::EnableComponent(Component& component) {
    // The flag and list positions are complete before OnEnable runs, so a hook that disables its
    // own component finds valid indices to clear.
    component.m_live = true;
    component.m_liveIndex = m_live.size();
    m_live.push_back(&component);
    for (size_t hook = 0; hook < FRAME_HOOK_COUNT; ++hook) {
        if (!component.Has(static_cast<FrameHook>(hook))) continue;
        std::vector<Component*>& list = m_frameHookLists[hook].components;
        component.m_frameHookIndex[hook] = list.size();
        list.push_back(&component);
    }
    // OnStart comes once: a component enabled again after it has started is not queued, nor is one
    // still waiting from an earlier enable.
    if (!component.m_started && !component.m_pendingStart) {
        component.m_pendingStart = true;
        m_pendingStart.push_back(&component);
    }
    component.RunHook(&Component::OnEnable, "OnEnable");
}

void World::DisableComponent(Component& component, bool stopTasks) {
    if (!component.m_live) return;
    m_live[component.m_liveIndex] = nullptr;
    ++m_liveHoles;
    RemoveFromFrameHooks(component);
    // Cleared before the tasks are stopped and OnDisable runs, so a nested call for the same
    // component returns at the top.
    component.m_live = false;
    if (stopTasks) component.StopAllTasks();
    component.RunHook(&Component::OnDisable, "OnDisable");
}

void World::RemoveFromFrameHooks(Component& component) {
    for (size_t hook = 0; hook < FRAME_HOOK_COUNT; ++hook) {
        if (!component.Has(static_cast<FrameHook>(hook))) continue;
        HookList& list = m_frameHookLists[hook];
        list.components[component.m_frameHookIndex[hook]] = nullptr;
        ++list.holes;
    }
}

void World::CompactLive() {
    // DisableComponent() and Unlist() make holes in the hook lists only along with one in m_live,
    // so no holes here means none there.
    if (m_liveHoles == 0) return;
    size_t kept = 0;
    for (Component* component : m_live) {
        if (component == nullptr) continue;
        // Entries slide forward in order and take their new index: from A, null, C the result is
        // A, C, and C's index goes from 2 to 1. No pass may be walking the lists by index
        // meanwhile.
        component->m_liveIndex = kept;
        m_live[kept++] = component;
    }
    m_live.resize(kept);
    m_liveHoles = 0;
    for (size_t hook = 0; hook < FRAME_HOOK_COUNT; ++hook) {
        HookList& list = m_frameHookLists[hook];
        if (list.holes == 0) continue;
        size_t listKept = 0;
        for (Component* component : list.components) {
            if (component == nullptr) continue;
            component->m_frameHookIndex[hook] = listKept;
            list.components[listKept++] = component;
        }
        list.components.resize(listKept);
        list.holes = 0;
    }
}

void World::MarkDestroyed(SceneObject& object) {
    ForEachInTree(object, [](SceneObject& each) {
        // Nothing is queued here; with the flag set, a later Destroy() on any part of the tree
        // does nothing.
        each.m_destroyRequested = true;
        for (auto& component : each.m_components) component->m_destroyRequested = true;
    });
}

// Removes the component from the lists as DisableComponent() does, but neither stops its tasks nor
// runs OnDisable.
void World::Unlist(Component& component) {
    if (component.m_live) {
        m_live[component.m_liveIndex] = nullptr;
        ++m_liveHoles;
        RemoveFromFrameHooks(component);
        component.m_live = false;
    }
    ForgetPendingStart(component);
}

void World::ForgetPendingStart(Component& component) {
    if (!component.m_pendingStart) return;
    std::erase(m_pendingStart, &component);
    component.m_pendingStart = false;
}

void World::ProcessDestroyQueue() {
    auto ancestorOrSelfQueued = [](const SceneObject* object) {
        for (; object != nullptr; object = object->m_parent) {
            if (object->m_destroyRequested) return true;
        }
        return false;
    };
    // OnDisable and OnDestroy may call Destroy() themselves, which fills the emptied queue again.
    // The loop goes on until a batch adds nothing, so such requests are served in the same frame.
    while (!m_destroyQueue.empty()) {
        std::vector<Object*> batch = std::exchange(m_destroyQueue, {});
        std::vector<Component*> components;
        std::vector<SceneObject*> objects;
        for (Object* object : batch) {
            if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
                objects.push_back(sceneObject);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                components.push_back(component);
            }
        }
        for (Component* component : components) {
            // A component whose object or an ancestor is flagged too is skipped here and goes with
            // that object.
            if (!ancestorOrSelfQueued(component->m_owner)) DestroyComponentNow(*component);
        }
        for (SceneObject* object : objects) {
            if (!ancestorOrSelfQueued(object->m_parent)) DestroyObjectNow(*object);
        }
    }
}

void World::DestroyComponentNow(Component& component) {
    component.m_destroyRequested = true;
    if (component.m_live) {
        DisableComponent(component, true);
    } else {
        component.StopAllTasks();
    }
    if (component.m_created) component.RunHook(&Component::OnDestroy, "OnDestroy");
    // Stops again what OnDisable or OnDestroy may have started, so that no task outlives its
    // component.
    component.StopAllTasks();
    ForgetPendingStart(component);
    auto& owned = component.m_owner->m_components;
    // Erasing the owning pointer frees the component, so the reference must not be used after
    // this.
    std::erase_if(owned, [&component](const auto& p) { return p.get() == &component; });
}

void World::DestroyObjectNow(SceneObject& object) {
    MarkDestroyed(object);
    // In a running tree, OnDisable is called on the live components before the first OnDestroy of
    // the pass below.
    if (object.IsRunning()) DeactivateTree(object);
    {
        // The inner scope returns the borrowed list before the tree is freed, so it does not keep
        // pointers to dead objects.
        TreeSnapshot tree(*this, object, /*activeOnly=*/false);
        for (SceneObject* each : tree.objects) {
            if (!StillInTree(*each, object)) continue;
            for (size_t i = 0; i < each->m_components.size(); ++i) {
                Component& component = *each->m_components[i];
                component.StopAllTasks();
                // Catches a component that a hook has enabled since the deactivation pass.
                if (component.m_live) DisableComponent(component, true);
                if (component.m_created) {
                    // Cleared before the hook, so OnDestroy does not run again should the
                    // component be reached a second time.
                    component.m_created = false;
                    component.RunHook(&Component::OnDestroy, "OnDestroy");
                }
                ForgetPendingStart(component);
            }
        }
    }
    // The owner is looked up only now, because the hooks above may have moved the object to
    // another parent or scene.
    std::vector<std::unique_ptr<SceneObject>>* owners = nullptr;
    if (object.m_parent != nullptr) {
        owners = &object.m_parent->m_children;
    } else if (object.m_scene != nullptr) {
        owners = &object.m_scene->m_roots;
    }
    if (owners == nullptr) return;
    auto found =
        std::find_if(owners->begin(), owners->end(), [&object](const auto& p) { return p.get() == &object; });
    if (found == owners->end()) return;
    // Taken out of the owner's list before it is freed, so destructors that look at that list find
    // it without the dying object.
    std::unique_ptr<SceneObject> doomed = std::move(*found);
    owners->erase(found);
    doomed.reset();
}

}  // namespace engine
