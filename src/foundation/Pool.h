#pragma once
// The game's object pool: hands out live copies of templates and takes them back
// for reuse, so nothing spawned during a level is destroyed. One pool per template,
// made on demand, first in first out, never shrinking. Every copy is named
// "<pool name> |<number>" so that it can be handed back by its name alone.
// The scene's pool is Pool::Instance() (the last one created).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Task.h"
#include "foundation/FifoQueue.h"
#include "foundation/SceneSingleton.h"

namespace freefall {

class Pool : public SceneSingleton<Pool> {
public:
    struct PoolData {
        std::string Name;  // the template's name with every '|' made a blank
        engine::Ref<engine::SceneObject> Template;
        VelmoraTools::FifoQueue<engine::Ref<engine::SceneObject>> Destroyed;  // inactive, ready for reuse
        std::vector<engine::Ref<engine::SceneObject>> Alive;                  // handed out
        engine::Ref<engine::SceneObject> Parent;                              // holder of new copies

        bool CanRecycle() const { return !Destroyed.Empty(); }
        int NextIndex() const { return static_cast<int>(Destroyed.Count() + Alive.size()); }
    };

    struct PrewarmPoolData {
        engine::Ref<engine::SceneObject> Template;
        int32_t Count = 0;
    };

    engine::SceneObject* Create(engine::SceneObject& original);
    engine::SceneObject* Create(engine::SceneObject& original, const engine::Vector3& position,
                                const engine::Quaternion& rotation);
    engine::SceneObject* Create(engine::SceneObject& original, engine::SceneObject* parent);

    void Remove(engine::SceneObject& copy, engine::SceneObject& original);
    // Finds the template by the copy's name (the part before the first '|', less the blank).
    void Remove(engine::SceneObject& copy);
    // Hands the copy back after `seconds` of game time, by a task on the pool's object.
    void RemoveIn(engine::SceneObject& copy, float seconds);

    void PrewarmPool(engine::SceneObject& original, int count);
    void PrewarmPool(const PrewarmPoolData& entry);
    bool PoolExists(const engine::SceneObject& original) const;
    PoolData& CreatePool(engine::SceneObject& original);

    // Null when the template has no pool.
    const PoolData* FindPool(const engine::SceneObject& original) const;

    // Authored: the templates prepared on the pool's first frame, in order.
    std::vector<PrewarmPoolData> _prewarmPoolDatas;

protected:
    void OnStart() override;

private:
    PoolData* FindPoolData(const engine::SceneObject& original);
    PoolData& PoolFor(engine::SceneObject& original);
    engine::SceneObject* MakeCopy(PoolData& pool, engine::SceneObject& original, engine::SceneObject& parent,
                                  std::string_view baseName);
    engine::Task RemovingIn(engine::Ref<engine::SceneObject> copy, float seconds);

    std::unordered_map<uint64_t, PoolData> _pools;  // by the template's instance id
    std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> _templatesByName;
};

}  // namespace freefall
