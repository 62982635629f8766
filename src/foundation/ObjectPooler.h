#pragma once
// A general pool of scene-object instances, one first-in-first-out idle queue and one
// in-use list per template, shared by the whole program. Instances are made under a
// holder object per template (renamed "[n] <template>" with the count made so far),
// which lives under the pooler's host "PoolParty (Singleton)", kept across scenes.
//
// An instance has at most one pending delayed return (a new one replaces it); handing
// back an instance that already waits in its queue does nothing.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Task.h"
#include "foundation/FifoQueue.h"

namespace VelmoraTools {

class ObjectPooler : public engine::Component {
public:
    static constexpr const char* HOST_NAME = "PoolParty (Singleton)";

    // The shared pooler: the one in the running scenes, else a new host carrying one.
    static ObjectPooler* Instance();

    // An empty pool and a holder for the template; a second pool for it is an error.
    static void CreatePool(engine::SceneObject& prefab);
    // Creates the pool with `size` idle instances; a template that has a pool is left as it is.
    static void SetPoolSize(engine::SceneObject& prefab, int size);
    static void SetPoolSize(engine::Component& prefab, int size) { SetPoolSize(prefab.Owner(), size); }
    // One new inactive instance under the template's holder, not yet queued or in use.
    static engine::SceneObject* InstantiateSceneObject(engine::SceneObject& prefab);

    // The oldest idle instance (or a new one) of `component`'s object, placed, put under
    // `parent` (null: the top level), activated; its T is returned.
    template <class T>
    static T* Instantiate(T& component, const engine::Vector3& position, const engine::Quaternion& rotation,
                          engine::SceneObject* parent) {
        engine::SceneObject* instance = TakeInstance(component.Owner(), position, rotation, parent);
        return instance != nullptr ? instance->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* Instantiate(T& component, const engine::Vector3& position, const engine::Quaternion& rotation) {
        return Instantiate(component, position, rotation, nullptr);
    }
    template <class T>
    static T* Instantiate(T& component, engine::SceneObject* parent = nullptr) {
        const engine::Transform& source = component.Owner().GetTransform();
        return Instantiate(component, source.Position(), source.Rotation(), parent);
    }

    // Hands an instance back to its pool; one made elsewhere is logged and destroyed.
    static void Destroy(engine::SceneObject* obj);
    static void Destroy(engine::Component* obj) { Destroy(obj != nullptr ? &obj->Owner() : nullptr); }
    // The same after `t` seconds of game time.
    static void Destroy(engine::SceneObject* obj, double t);
    static void Destroy(engine::Component* obj, double t) {
        Destroy(obj != nullptr ? &obj->Owner() : nullptr, t);
    }

    // Hands back every in-use instance of the template, last handed out first.
    static void ReleasePoolObjects(engine::SceneObject& prefab);
    static void ReleasePoolObjects(engine::Component& prefab) { ReleasePoolObjects(prefab.Owner()); }
    static void ReleaseAllPoolsObjects();

    // Introspection for tools and tests.
    static size_t IdleCount(const engine::SceneObject& prefab);
    static size_t InUseCount(const engine::SceneObject& prefab);
    // The most instances of the template in use at once so far.
    static size_t HighWater(const engine::SceneObject& prefab);
    static engine::SceneObject* Holder(const engine::SceneObject& prefab);
    static bool HasPendingReturn(const engine::SceneObject& obj);

protected:
    void OnDestroy() override;

private:
    struct PoolEntry {
        engine::Ref<engine::SceneObject> prefab;
        FifoQueue<engine::Ref<engine::SceneObject>> pools;
        std::vector<engine::Ref<engine::SceneObject>> inUse;
        engine::Ref<engine::SceneObject> poolsParent;
        std::string reportName;  // kept: the template may be gone when the pools are last reported
        size_t highWater = 0;
    };
    struct PendingReturn {
        engine::Ref<engine::SceneObject> instance;
        engine::TaskHandle task;
    };

    static PoolEntry* FindPool(const engine::SceneObject& prefab);
    static engine::SceneObject* TakeInstance(engine::SceneObject& prefab, const engine::Vector3& position,
                                             const engine::Quaternion& rotation, engine::SceneObject* parent);
    static bool IsIdle(const PoolEntry& entry, const engine::SceneObject& obj);
    static void CancelPendingReturn(const engine::SceneObject& obj);
    static void ForgetAll();
    // Reports the pools to the pool report while they exist; Retire leaves their last figures there.
    static void ReportStats();
    static void RetireStats();
    engine::Task ReturningIn(engine::Ref<engine::SceneObject> obj, double t);

    // Class-wide, in creation order (the walk order of Destroy).
    static inline std::vector<std::unique_ptr<PoolEntry>> s_pools;
    static inline std::vector<PendingReturn> s_destroyTaskByObject;
    static inline engine::Ref<ObjectPooler> s_instance;
    static inline uint64_t s_statsSource = 0;
};

}  // namespace VelmoraTools
