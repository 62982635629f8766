#pragma once
// The game's object pool: hands out live copies of templates and takes them back
// for reuse, so nothing spawned during a level is destroyed. One pool per template,
// made on demand, first in first out, never shrinking. Every copy is named
// "<pool name> |<number>" so that it can be handed back by its name alone.
// The scene's pool is Pool::Instance() (the last one created).
//
// A copy is with at most one user at a time: handing back a copy that already waits
// in a queue is logged and ignored, and handing a copy back (or out again) cancels
// the delayed returns still pending for it, so a late RemoveIn never switches off a
// copy that someone else now holds.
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
#include "foundation/InstanceIdTable.h"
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
        // Parallel to Destroyed and Alive: each copy's record, found without a look-up.
        VelmoraTools::FifoQueue<uint32_t> destroyedRecords;
        std::vector<uint32_t> aliveRecords;
        // This pool is the one its Name finds (two templates may share a name).
        bool ownsName = false;
        // The most copies handed out at once, for the pool report.
        size_t highWater = 0;

        bool CanRecycle() const { return !Destroyed.Empty(); }
        int NextIndex() const { return static_cast<int>(Destroyed.Count() + Alive.size()); }
        // Copies made so far (queued or handed out): the pool never shrinks.
        size_t Capacity() const { return Destroyed.Count() + Alive.size(); }
    };

    struct PrewarmPoolData {
        engine::Ref<engine::SceneObject> Template;
        int32_t Count = 0;
    };

    Pool() = default;
    // A copy of the component starts with no pools: the original's copies, holders and
    // pending returns stay the original's.
    Pool(const Pool& other) : SceneSingleton<Pool>(other), _prewarmPoolDatas(other._prewarmPoolDatas) {}
    ~Pool() override;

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
    // Whether a delayed return of the copy is still waiting.
    bool HasPendingRemoval(const engine::SceneObject& copy) const;
    // Copies handed out and not yet back, over every pool (the developer overlay shows it).
    int CopiesInUse() const;

    // Authored: the templates prepared on the pool's first frame, in order.
    std::vector<PrewarmPoolData> _prewarmPoolDatas;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static constexpr uint32_t NOT_ALIVE = VelmoraTools::InstanceIdTable::NOT_FOUND;

    struct PendingRemoval {
        uint64_t ticket = 0;
        engine::TaskHandle task;
    };
    // What the pool knows of one copy (or of a foreign object handed to it).
    struct CopyRecord {
        PoolData* pool = nullptr;        // the pool it is queued or handed out in
        uint32_t aliveSlot = NOT_ALIVE;  // its index in pool->Alive while handed out
        bool queued = false;             // waits in pool->Destroyed
        std::vector<PendingRemoval> pendingRemovals;
    };

    PoolData* FindPoolData(const engine::SceneObject& original);
    PoolData& PoolFor(engine::SceneObject& original);
    engine::SceneObject* MakeCopy(PoolData& pool, engine::SceneObject& original, engine::SceneObject& parent,
                                  std::string_view baseName);
    // The oldest queued copy still alive, booked as handed out; its record, or null.
    CopyRecord* TakeQueued(PoolData& pool);
    void HandOut(PoolData& pool, engine::SceneObject& copy, engine::Ref<engine::SceneObject> ref);
    static void NoteHandedOut(PoolData& pool);
    void ForgetStats();
    CopyRecord& RecordOf(const engine::SceneObject& copy);
    CopyRecord* FindRecord(const engine::SceneObject& copy);
    const CopyRecord* FindRecord(const engine::SceneObject& copy) const;
    void CancelPendingRemovals(CopyRecord& record);
    void Return(engine::SceneObject& copy, CopyRecord& record, PoolData& pool);
    engine::Task RemovingIn(engine::Ref<engine::SceneObject> copy, uint64_t ticket, float seconds);

    std::unordered_map<uint64_t, PoolData> _pools;  // by the template's instance id; nodes never move
    std::map<std::string, PoolData*, std::less<>> _poolsByName;
    // The last pool looked up: spawners ask for the same template many times running.
    uint64_t _lastTemplateId = 0;
    PoolData* _lastPool = nullptr;
    std::vector<CopyRecord> _copyRecords;
    VelmoraTools::InstanceIdTable _recordByCopy;
    uint64_t _nextRemovalTicket = 1;
    uint64_t _overlayCounter = 0;  // this pool's line in the developer overlay while enabled
    uint64_t _statsSource = 0;     // this pool's entry in the pool report while it lives
};

}  // namespace freefall
