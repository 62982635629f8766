/*
 * Lends out scene objects and takes them back, so that copies of a template are reused.
 * TakeInstance moves an instance from its pool's idle queue, or a newly made one, to the in-use
 * list; Destroy moves it back, at once or from a task that waits first. Pools, pending returns and
 * the host reference are static and live only as long as the host: OnDestroy drops them, or
 * Instance does when it finds the host gone. Creating a pool, taking an instance and delayed
 * returns therefore go through Instance first.
 */
#include "foundation/ObjectPooler.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/PoolStats.h"
#include "engine/World.h"
#include "foundation/Liveness.h"

namespace VelmoraTools {

using engine::SceneObject;

ObjectPooler* ObjectPooler::Instance() {
    // A host whose destruction was merely requested already fails IsAlive, so a replacement can be
    // set up in the same frame.
    if (ObjectPooler* registered = s_instance.Get(); IsAlive(registered)) return registered;
    // The previous host went with its holders and idle instances: nothing kept refers to them.
    ForgetAll();
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        engine::Log::Error("[ObjectPooler] no running world; no pooler");
        return nullptr;
    }
    ObjectPooler* pooler = world->FindObjectOfType<ObjectPooler>();
    if (pooler == nullptr) pooler = &world->CreateObject(HOST_NAME).AddComponent<ObjectPooler>();
    // Applied to a pooler found in a scene as well as to a new one, since the static pools must
    // outlive scene changes with it.
    world->DontDestroyOnLoad(pooler->Owner());
    s_instance = pooler;
    ReportStats();
    return pooler;
}

void ObjectPooler::ReportStats() {
    // Zero means not registered, so repeated calls add a single source; RetireStats sets it back
    // to zero.
    if (s_statsSource != 0) return;
    s_statsSource = engine::PoolStats::Add([](std::vector<engine::PoolStats::Mark>& marks) {
        for (const auto& entry : s_pools)
            marks.push_back(
                {entry->reportName, entry->highWater, entry->pools.Count() + entry->inUse.size()});
    });
}

void ObjectPooler::RetireStats() {
    engine::PoolStats::Remove(s_statsSource);
    s_statsSource = 0;
}

void ObjectPooler::ForgetAll() {
    for (PendingReturn& pending : s_destroyTaskByObject) {
        // The old host can still exist here, with its destruction requested but not carried out;
        // its waiting tasks are stopped so that none resumes after the list is cleared.
        if (ObjectPooler* owner = s_instance.Get()) owner->StopTask(pending.task);
    }
    s_destroyTaskByObject.clear();
    // Has to come before the pools are cleared, because their last figures are read from them.
    RetireStats();
    s_pools.clear();
}

void ObjectPooler::OnDestroy() {
    // A replaced host may be destroyed after its successor has registered; without this test it
    // would wipe the successor's pools.
    if (s_instance.Get() == this) {
        s_destroyTaskByObject.clear();  // the tasks end with this component
        RetireStats();
        s_pools.clear();
        s_instance.Reset();
    }
}

// A linear search by template identity. The pointer stays valid while s_pools grows, because each
// entry is held by its own unique_ptr.
ObjectPooler::PoolEntry* ObjectPooler::FindPool(const SceneObject& prefab) {
    for (const auto& entry : s_pools) {
        if (entry->prefab.Get() == &prefab) return entry.get();
    }
    return nullptr;
}

void ObjectPooler::CreatePool(SceneObject& prefab) {
    ObjectPooler* pooler = Instance();
    if (pooler == nullptr) return;
    if (FindPool(prefab) != nullptr) {
        engine::Log::Error("[ObjectPooler] {0} already has a pool; not created again", prefab.Name());
        return;
    }
    auto entry = std::make_unique<PoolEntry>();
    entry->prefab = &prefab;
    entry->reportName = fmt::format("{0} (ObjectPooler)", prefab.Name());
    entry->poolsParent = &pooler->GetWorld().CreateObject(prefab.Name(), &pooler->Owner());
    s_pools.push_back(std::move(entry));
}

void ObjectPooler::SetPoolSize(SceneObject& prefab, int size) {
    // Instance comes first because it may clear the pools of a dead host; searching before it
    // could find an entry about to vanish. TakeInstance keeps the same order.
    if (Instance() == nullptr || FindPool(prefab) != nullptr) return;
    CreatePool(prefab);
    PoolEntry* entry = FindPool(prefab);
    if (entry == nullptr) return;
    for (int i = 0; i < size; ++i) {
        SceneObject* instance = InstantiateSceneObject(prefab);
        // The pool stays, with the instances queued so far.
        if (instance == nullptr) return;
        entry->pools.PushBack(instance);
    }
}

SceneObject* ObjectPooler::InstantiateSceneObject(SceneObject& prefab) {
    PoolEntry* entry = FindPool(prefab);
    if (entry == nullptr || !entry->poolsParent) {
        engine::Log::Error("[ObjectPooler] {0} has no pool to make an instance in", prefab.Name());
        return nullptr;
    }
    SceneObject& holder = *entry->poolsParent;
    SceneObject* instance = holder.GetWorld().Instantiate(prefab, &holder);
    if (instance == nullptr) return nullptr;
    instance->SetActive(false);
    // The new instance is in neither list yet, hence the + 1: with 2 idle and 3 in use the holder
    // becomes "[6] <template>". Instances that TakeInstance dropped as dead no longer count.
    const size_t made = entry->pools.Count() + entry->inUse.size() + 1;
    holder.SetName(fmt::format("[{0}] {1}", made, prefab.Name()));
    return instance;
}

SceneObject* ObjectPooler::TakeInstance(SceneObject& prefab, const engine::Vector3& position,
                                        const engine::Quaternion& rotation, SceneObject* parent) {
    if (Instance() == nullptr) return nullptr;
    if (FindPool(prefab) == nullptr) CreatePool(prefab);
    PoolEntry* entry = FindPool(prefab);
    if (entry == nullptr) return nullptr;
    SceneObject* instance = nullptr;
    while (instance == nullptr && !entry->pools.Empty()) {
        instance = entry->pools.PopFront().Get();  // instances destroyed elsewhere are dropped
        if (!IsAlive(instance)) instance = nullptr;
    }
    if (instance == nullptr) instance = InstantiateSceneObject(prefab);
    if (instance == nullptr) return nullptr;
    // Listed before it is activated, so that a Destroy call made during activation can find it.
    entry->inUse.emplace_back(instance);
    entry->highWater = std::max(entry->highWater, entry->inUse.size());
    // Position and parent are set while the instance is still inactive, so it does not become
    // active at its former place.
    instance->GetTransform().SetPositionAndRotation(position, rotation);
    instance->SetParent(parent, true);
    instance->SetActive(true);
    return instance;
}

bool ObjectPooler::IsIdle(const PoolEntry& entry, const SceneObject& obj) {
    for (size_t i = 0; i < entry.pools.Count(); ++i) {
        if (entry.pools[i].Get() == &obj) return true;
    }
    return false;
}

// Stops at the first match: the delayed Destroy cancels before it adds, so an object has at most
// one entry, and erasing has invalidated the iterator anyway.
void ObjectPooler::CancelPendingReturn(const SceneObject& obj) {
    for (auto it = s_destroyTaskByObject.begin(); it != s_destroyTaskByObject.end(); ++it) {
        if (it->instance.Get() != &obj) continue;
        if (ObjectPooler* pooler = s_instance.Get()) pooler->StopTask(it->task);
        s_destroyTaskByObject.erase(it);
        return;
    }
}

void ObjectPooler::Destroy(SceneObject* obj) {
    if (obj == nullptr) {
        engine::Log::Error("The object you want to destroy is null");
        return;
    }
    // A timer left running would hand the instance back later, perhaps after it had been lent out
    // again.
    CancelPendingReturn(*obj);
    for (const auto& entry : s_pools) {
        auto& inUse = entry->inUse;
        const auto found =
            std::find_if(inUse.begin(), inUse.end(), [&](const auto& ref) { return ref.Get() == obj; });
        if (found == inUse.end()) continue;
        inUse.erase(found);
        // Queued before it is deactivated, so a repeated Destroy during deactivation finds it idle
        // and returns.
        entry->pools.PushBack(obj);
        obj->SetActive(false);
        obj->SetParent(entry->poolsParent.Get(), true);
        return;
    }
    for (const auto& entry : s_pools) {
        if (IsIdle(*entry, *obj)) return;  // already back: a second return must not destroy a queued instance
    }
    engine::Log::Error("{0} (SceneObject): its pool template was not found, so it is destroyed", obj->Name());
    obj->GetWorld().Destroy(*obj);
}

void ObjectPooler::Destroy(SceneObject* obj, double t) {
    if (obj == nullptr) {
        engine::Log::Error("The object you want to destroy is null");
        return;
    }
    ObjectPooler* pooler = Instance();
    if (pooler == nullptr) return;
    CancelPendingReturn(*obj);
    engine::TaskHandle task = pooler->StartTask(pooler->ReturningIn(obj, t));
    // A task that has already ended is not recorded; its own clean-up has run, and the entry would
    // show a pending return that does not exist.
    if (task.IsRunning()) s_destroyTaskByObject.push_back({obj, task});
}

// `obj` is a reference object taken by value, so the coroutine keeps its own across the wait, and
// the instance is checked again afterwards because it may have been destroyed meanwhile.
engine::Task ObjectPooler::ReturningIn(engine::Ref<SceneObject> obj, double t) {
    co_await engine::Wait(t);
    // Drop the entry first so that Destroy does not stop the task that is calling it.
    std::erase_if(s_destroyTaskByObject,
                  [&](const PendingReturn& pending) { return pending.instance.Get() == obj.Get(); });
    if (SceneObject* target = obj.Get(); IsAlive(target)) Destroy(target);
}

void ObjectPooler::ReleasePoolObjects(SceneObject& prefab) {
    PoolEntry* entry = FindPool(prefab);
    if (entry == nullptr) return;
    // Destroy takes each one out of the list, so walk a copy from the back.
    const std::vector<engine::Ref<SceneObject>> handedOut = entry->inUse;
    // Instances handed out as A, B, C are queued as C, B, A.
    for (auto it = handedOut.rbegin(); it != handedOut.rend(); ++it) {
        if (SceneObject* instance = it->Get(); IsAlive(instance)) Destroy(instance);
    }
}

void ObjectPooler::ReleaseAllPoolsObjects() {
    // The templates are gathered first, so that a pool created during the returns cannot disturb
    // the walk over s_pools. Pools whose template is gone are passed over.
    std::vector<SceneObject*> prefabs;
    for (const auto& entry : s_pools) {
        if (SceneObject* prefab = entry->prefab.Get()) prefabs.push_back(prefab);
    }
    for (SceneObject* prefab : prefabs) ReleasePoolObjects(*prefab);
}

// Reads the queue length without calling Instance, so asking creates no host. Instances destroyed
// elsewhere count until TakeInstance pops them.
size_t ObjectPooler::IdleCount(const SceneObject& prefab) {
    const PoolEntry* entry = FindPool(prefab);
    return entry != nullptr ? entry->pools.Count() : 0;
}

size_t ObjectPooler::InUseCount(const SceneObject& prefab) {
    const PoolEntry* entry = FindPool(prefab);
    return entry != nullptr ? entry->inUse.size() : 0;
}

// Raised by TakeInstance and not lowered by returns; it starts again from 0 when the pools are
// dropped.
size_t ObjectPooler::HighWater(const SceneObject& prefab) {
    const PoolEntry* entry = FindPool(prefab);
    return entry != nullptr ? entry->highWater : 0;
}

SceneObject* ObjectPooler::Holder(const SceneObject& prefab) {
    const PoolEntry* entry = FindPool(prefab);
    return entry != nullptr ? entry->poolsParent.Get() : nullptr;
}

// True from a delayed Destroy until its wait ends or another return of the same object cancels it.
bool ObjectPooler::HasPendingReturn(const SceneObject& obj) {
    return std::any_of(s_destroyTaskByObject.begin(), s_destroyTaskByObject.end(),
                       [&](const PendingReturn& pending) { return pending.instance.Get() == &obj; });
}

}  // namespace VelmoraTools
