/*
 * Hands out copies of template objects and queues them for reuse, with separate books for each
 * template. A Create call gets the template's pool through PoolFor, takes a waiting copy with
 * TakeQueued or builds one with MakeCopy and books it with HandOut, then switches it on. The
 * Remove calls and the RemoveIn timer lead to Return, which moves a copy from its Alive list to a
 * Destroyed queue. _copyRecords ties these together: a record tells where its copy stands, and the
 * lists keep record indices beside the references, so both must change in step.
 */
#include "foundation/Pool.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/PoolStats.h"
#include "engine/World.h"
#include "engine/render/DeveloperCounters.h"
#include "foundation/Liveness.h"

namespace freefall {

namespace {

// Blanks out bars so that the first bar in a copy's name is the one MakeCopy adds: a template
// "Coin|Red" gives the pool "Coin Red" and copies such as "Coin Red |3".
std::string PoolNameOf(const std::string& templateName) {
    std::string name = templateName;
    std::replace(name.begin(), name.end(), '|', ' ');
    return name;
}

// "<name> |<n>" -> "<name>": the part before the first bar, less the blank before it.
std::string_view TemplateNameOf(std::string_view copyName) {
    const std::string_view beforeBar = copyName.substr(0, copyName.find('|'));
    return beforeBar.empty() ? beforeBar : beforeBar.substr(0, beforeBar.size() - 1);
}

}  // namespace

Pool::PoolData* Pool::FindPoolData(const engine::SceneObject& original) {
    const uint64_t id = original.InstanceId();
    // Only successful look-ups are remembered, so a miss here does not hide a pool created later.
    // The kept pointer stays good because map nodes do not move and no pool is erased.
    if (_lastPool != nullptr && _lastTemplateId == id) return _lastPool;
    const auto found = _pools.find(id);
    if (found == _pools.end()) return nullptr;
    _lastTemplateId = id;
    _lastPool = &found->second;
    return _lastPool;
}

const Pool::PoolData* Pool::FindPool(const engine::SceneObject& original) const {
    const auto found = _pools.find(original.InstanceId());
    return found != _pools.end() ? &found->second : nullptr;
}

bool Pool::PoolExists(const engine::SceneObject& original) const {
    return FindPool(original) != nullptr;
}

// The Create calls and PrewarmPool come through here, which is what lets them dereference
// pool.Parent without a check of their own.
Pool::PoolData& Pool::PoolFor(engine::SceneObject& original) {
    if (PoolData* existing = FindPoolData(original)) {
        // Someone destroyed the holder: new copies need a place again.
        if (!existing->Parent)
            existing->Parent = &GetWorld().CreateObject("Pool " + existing->Name, &Owner());
        return *existing;
    }
    return CreatePool(original);
}

Pool::PoolData& Pool::CreatePool(engine::SceneObject& original) {
    if (PoolData* existing = FindPoolData(original)) return *existing;
    PoolData data;
    data.Name = PoolNameOf(original.Name());
    data.Template = original;
    data.Parent = &GetWorld().CreateObject("Pool " + data.Name, &Owner());
    // The address of this node is kept in _poolsByName, _lastPool and the copy records, so the
    // container must not move its elements when it grows.
    PoolData& created = _pools.emplace(original.InstanceId(), std::move(data)).first->second;

    // Copies are found again by the name they carry, which is the pool's name.
    auto named = _poolsByName.find(created.Name);
    // A name has one owner. A free name is claimed, a name whose owner has lost its template is
    // taken over, and a name with a live owner stays where it is.
    if (named == _poolsByName.end()) {
        _poolsByName.emplace(created.Name, &created);
        created.ownsName = true;
    } else if (!named->second->Template) {
        // Clearing the flag turns off the fast path in Remove(copy) for the old pool, so its
        // remaining copies go by name to the new owner.
        named->second->ownsName = false;
        named->second = &created;
        created.ownsName = true;
    } else {
        engine::Log::Warning(
            "[Pool] Two templates are named '{0}': copies of the later one go back only with Remove(copy, "
            "template)",
            created.Name);
    }
    return created;
}

// The result points into _copyRecords, so it holds only until RecordOf appends another record.
// Keep the index instead when other code may run in between.
Pool::CopyRecord* Pool::FindRecord(const engine::SceneObject& copy) {
    const uint32_t index = _recordByCopy.Find(copy.InstanceId());
    return index != VelmoraTools::InstanceIdTable::NOT_FOUND ? &_copyRecords[index] : nullptr;
}

const Pool::CopyRecord* Pool::FindRecord(const engine::SceneObject& copy) const {
    const uint32_t index = _recordByCopy.Find(copy.InstanceId());
    return index != VelmoraTools::InstanceIdTable::NOT_FOUND ? &_copyRecords[index] : nullptr;
}

Pool::CopyRecord& Pool::RecordOf(const engine::SceneObject& copy) {
    if (CopyRecord* existing = FindRecord(copy)) return *existing;
    // The size before the append is the index the new record will have. As records are not erased,
    // that index stays right.
    _recordByCopy.Set(copy.InstanceId(), static_cast<uint32_t>(_copyRecords.size()));
    return _copyRecords.emplace_back();
}

bool Pool::HasPendingRemoval(const engine::SceneObject& copy) const {
    const CopyRecord* record = FindRecord(copy);
    if (record == nullptr) return false;
    // An entry alone proves nothing: a task that finds its copy destroyed ends without taking
    // itself off the list, so the handle is asked whether it still runs.
    return std::any_of(record->pendingRemovals.begin(), record->pendingRemovals.end(),
                       [](const PendingRemoval& pending) { return pending.task.IsRunning(); });
}

void Pool::CancelPendingRemovals(CopyRecord& record) {
    for (PendingRemoval& pending : record.pendingRemovals) StopTask(pending.task);
    record.pendingRemovals.clear();
}

// Builds a copy placed under the parent as the template is placed under its own. The result is in
// neither Alive nor Destroyed yet: the caller must book it, or NextIndex would give the same
// number again. Null means that instantiation failed and nothing needs undoing.
engine::SceneObject* Pool::MakeCopy(PoolData& pool, engine::SceneObject& original,
                                    engine::SceneObject& parent, std::string_view baseName) {
    const engine::Transform& parentTransform = parent.GetTransform();
    const engine::Transform& pattern = original.GetTransform();
    // Named before its hooks run, so a copy's OnCreate already sees its pool name.
    engine::SceneObject* copy =
        GetWorld().Instantiate(original, parentTransform.TransformPoint(pattern.LocalPosition()),
                               parentTransform.Rotation() * pattern.LocalRotation(), &parent,
                               fmt::format("{0} |{1}", baseName, pool.NextIndex()));
    if (copy == nullptr) return nullptr;
    copy->GetTransform().CopyLocalFrom(pattern);
    return copy;
}

// Moves the first live waiting copy to the end of Alive, which is where the callers then read it.
// The copy is still inactive and may carry delayed returns, both of which the caller deals with.
Pool::CopyRecord* Pool::TakeQueued(PoolData& pool) {
    while (pool.CanRecycle()) {
        engine::Ref<engine::SceneObject> queued = pool.Destroyed.PopFront();
        // Popped before the liveness test, so that a dead entry leaves both queues and they stay
        // aligned.
        const uint32_t recordIndex = pool.destroyedRecords.PopFront();
        if (!queued) continue;  // destroyed by other code meanwhile
        CopyRecord& record = _copyRecords[recordIndex];
        record.queued = false;
        record.pool = &pool;
        record.aliveSlot = static_cast<uint32_t>(pool.Alive.size());
        pool.Alive.push_back(std::move(queued));
        pool.aliveRecords.push_back(recordIndex);
        NoteHandedOut(pool);
        return &record;
    }
    return nullptr;
}

// Books a new copy as handed out.
void Pool::HandOut(PoolData& pool, engine::SceneObject& copy, engine::Ref<engine::SceneObject> ref) {
    // The copy's own hooks may have reached the pool during MakeCopy and made a record already;
    // RecordOf then reuses it.
    CopyRecord& record = RecordOf(copy);
    record.queued = false;
    record.pool = &pool;
    record.aliveSlot = static_cast<uint32_t>(pool.Alive.size());
    pool.Alive.push_back(std::move(ref));
    // The record is an element of _copyRecords, so its distance from the start is its index.
    pool.aliveRecords.push_back(static_cast<uint32_t>(&record - _copyRecords.data()));
    NoteHandedOut(pool);
}

void Pool::NoteHandedOut(PoolData& pool) {
    // Called after each addition to Alive, and never lowered: with three copies out, two returned
    // and one taken again, the mark stays at 3.
    pool.highWater = std::max(pool.highWater, pool.Alive.size());
}

// A recycled copy keeps the parent and placement it had when it was returned; only a new one is
// placed like the template. Switching on comes last, so that a copy handing itself back from its
// OnEnable is already booked as handed out.
engine::SceneObject* Pool::Create(engine::SceneObject& original) {
    PoolData& pool = PoolFor(original);
    engine::SceneObject* copy = nullptr;
    if (CopyRecord* record = TakeQueued(pool)) {
        copy = pool.Alive.back().Get();
        // A delayed return asked for by the copy's previous user is not this user's.
        if (!record->pendingRemovals.empty()) CancelPendingRemovals(*record);
        copy->SetActive(true);
    } else {
        copy = MakeCopy(pool, original, *pool.Parent, pool.Name);
        if (copy == nullptr) return nullptr;
        HandOut(pool, *copy, copy);
        copy->SetActive(true);
    }
    return copy;
}

engine::SceneObject* Pool::Create(engine::SceneObject& original, const engine::Vector3& position,
                                  const engine::Quaternion& rotation) {
    engine::SceneObject* copy = Create(original);
    // The pose is applied once Create has switched the copy on, so its OnEnable still sees the
    // earlier placement.
    if (copy != nullptr) copy->GetTransform().SetPositionAndRotation(position, rotation);
    return copy;
}

engine::SceneObject* Pool::Create(engine::SceneObject& original, engine::SceneObject* parent) {
    if (parent == nullptr) return Create(original);
    PoolData& pool = PoolFor(original);
    engine::SceneObject* copy = nullptr;
    if (CopyRecord* record = TakeQueued(pool)) {
        copy = pool.Alive.back().Get();
        if (!record->pendingRemovals.empty()) CancelPendingRemovals(*record);
        // Done before the switch-on, so the copy's OnEnable already finds it under the new parent.
        copy->SetParent(parent, true);
        copy->SetActive(true);
    } else {
        copy = MakeCopy(pool, original, *parent, pool.Name);
        if (copy == nullptr) return nullptr;
        HandOut(pool, *copy, copy);
        copy->SetActive(true);
    }
    return copy;
}

void Pool::Remove(engine::SceneObject& copy, engine::SceneObject& original) {
    PoolData* pool = FindPoolData(original);
    // Without a pool for the template nothing happens, and the copy stays as it is.
    if (pool == nullptr) return;
    Return(copy, RecordOf(copy), *pool);
}

// Unbooks the copy from the pool that handed it out and queues it in the given one, which may
// differ. The record must be the copy's own element of _copyRecords, since its index is worked out
// from its address.
void Pool::Return(engine::SceneObject& copy, CopyRecord& record, PoolData& pool) {
    if (record.queued) {
        engine::Log::Warning("[Pool] {0} is already back in its pool; the second return is ignored",
                             copy.Name());
        return;
    }
    if (!record.pendingRemovals.empty()) CancelPendingRemovals(record);

    // Out of the list it was handed out from (its own pool's, whichever template it is
    // returned under), by moving the last entry into its slot.
    engine::Ref<engine::SceneObject> ref;
    if (record.aliveSlot != NOT_ALIVE) {
        PoolData& from = *record.pool;
        const uint32_t slot = record.aliveSlot;
        ref = std::move(from.Alive[slot]);
        // With A, B and C alive, returning A moves C into slot 0, leaves C, B and sets C's
        // aliveSlot to 0. The last entry needs no move and is simply popped.
        if (slot + 1 != from.Alive.size()) {
            from.Alive[slot] = std::move(from.Alive.back());
            from.aliveRecords[slot] = from.aliveRecords.back();
            _copyRecords[from.aliveRecords[slot]].aliveSlot = slot;
        }
        from.Alive.pop_back();
        from.aliveRecords.pop_back();
        record.aliveSlot = NOT_ALIVE;
    } else {
        ref = copy;  // not made by this pool, or never handed out: queued all the same
    }
    // Marked before the switch-off, so a return from the copy's own OnDisable is a second one.
    record.queued = true;
    record.pool = &pool;
    // Worked out before the switch-off: hooks run there may call the pool and make _copyRecords
    // grow, which would leave the record reference dangling. Only the index is used afterwards.
    const uint32_t recordIndex = static_cast<uint32_t>(&record - _copyRecords.data());
    copy.SetActive(false);
    // Queued after the switch-off, so a Create call made from the copy's OnDisable cannot be given
    // this same copy.
    pool.Destroyed.PushBack(std::move(ref));
    pool.destroyedRecords.PushBack(recordIndex);
}

void Pool::Remove(engine::SceneObject& copy) {
    const std::string& copyName = copy.Name();
    // Fast path: the copy carries its own pool's name ("<Name> |<n>") and that pool is
    // the one the name finds. Pool names hold no bar, so the bar after them is the first.
    if (CopyRecord* record = FindRecord(copy); record != nullptr && record->pool != nullptr) {
        PoolData& own = *record->pool;
        const size_t length = own.Name.size();
        // For the pool "Coin" the length is 4, so "Coin |7" must have its bar at index 5. The size
        // test comes first because the index reads and std::equal rely on it.
        if (own.ownsName && own.Template && copyName.size() > length + 1 && copyName[length + 1] == '|' &&
            copyName[length] != '|' && std::equal(own.Name.begin(), own.Name.end(), copyName.begin())) {
            Return(copy, *record, own);
            return;
        }
    }
    const auto named = _poolsByName.find(TemplateNameOf(copyName));
    // An unknown name, or one whose template is gone, leaves the copy untouched and still active.
    if (named == _poolsByName.end() || !named->second->Template) return;
    Return(copy, RecordOf(copy), *named->second);
}

void Pool::RemoveIn(engine::SceneObject& copy, float seconds) {
    // The ticket exists before the task does, so the coroutine can recognise its own entry without
    // having its handle.
    const uint64_t ticket = _nextRemovalTicket++;
    engine::TaskHandle task = StartTask(RemovingIn(engine::Ref<engine::SceneObject>(copy), ticket, seconds));
    if (!task.IsRunning()) return;  // already done (no wait), or the pool's object is inactive
    // Fetched only after StartTask, because a task that finishes at once goes through Remove and
    // may itself append records.
    CopyRecord& record = RecordOf(copy);
    std::erase_if(record.pendingRemovals,
                  [](const PendingRemoval& pending) { return !pending.task.IsRunning(); });
    // Several delays may wait for one copy. With 5 and 2 seconds asked for together, the return
    // after 2 cancels the other.
    record.pendingRemovals.push_back({ticket, task});
}

// The reference object is taken by value because the coroutine outlives the call that started it,
// and the copy may not.
engine::Task Pool::RemovingIn(engine::Ref<engine::SceneObject> copy, uint64_t ticket, float seconds) {
    co_await engine::Wait(seconds);
    // The copy may have been destroyed by other code meanwhile.
    engine::SceneObject* target = copy.Get();
    if (!VelmoraTools::IsAlive(target)) co_return;
    // Off the list first, so that the return does not stop the task that is making it.
    if (CopyRecord* record = FindRecord(*target))
        std::erase_if(record->pendingRemovals,
                      [ticket](const PendingRemoval& pending) { return pending.ticket == ticket; });
    Remove(*target);
}

void Pool::PrewarmPool(engine::SceneObject& original, int count) {
    PoolData& pool = PoolFor(original);
    // The count is a total, not an addition: with 4 copies in the pool and a count of 10, six are
    // made, numbered 4 to 9. A count already reached makes none.
    while (pool.NextIndex() < count) {
        engine::SceneObject* copy = MakeCopy(pool, original, *pool.Parent, pool.Name);
        if (copy == nullptr) return;
        CopyRecord& record = RecordOf(*copy);
        record.pool = &pool;
        // Booked as queued before the switch-off below, so a return from the copy's OnDisable is
        // ignored. The high-water mark is untouched, as the copy was not handed out.
        record.queued = true;
        pool.Destroyed.PushBack(copy);
        pool.destroyedRecords.PushBack(static_cast<uint32_t>(&record - _copyRecords.data()));
        copy->SetActive(false);
    }
}

void Pool::PrewarmPool(const PrewarmPoolData& entry) {
    if (!entry.Template) {
        engine::Log::Warning("[Pool] A prewarm entry has no template; skipped");
        return;
    }
    PrewarmPool(*entry.Template, entry.Count);
}

void Pool::OnCreate() {
    SceneSingleton<Pool>::OnCreate();
    // The callback captures this, so it has to be removed before the pool goes away; OnDestroy and
    // the destructor both see to that.
    _statsSource = engine::PoolStats::Add([this](std::vector<engine::PoolStats::Mark>& marks) {
        const size_t first = marks.size();
        for (const auto& [id, pool] : _pools) marks.push_back({pool.Name, pool.highWater, pool.Capacity()});
        // The map's order is the hash's: by name reads better and stays the same run to run.
        std::sort(marks.begin() + static_cast<std::ptrdiff_t>(first), marks.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
    });
}

void Pool::ForgetStats() {
    engine::PoolStats::Remove(_statsSource);
    // Zero means not registered, which keeps the destructor from removing the source a second
    // time.
    _statsSource = 0;
}

void Pool::OnDestroy() {
    ForgetStats();
}

void Pool::OnStart() {
    for (const PrewarmPoolData& entry : _prewarmPoolDatas) PrewarmPool(entry);
}

// Counts the Alive entries, so a handed-out copy that other code destroyed is still included until
// it is returned.
int Pool::CopiesInUse() const {
    size_t inUse = 0;
    for (const auto& [id, pool] : _pools) inUse += pool.Alive.size();
    return static_cast<int>(inUse);
}

void Pool::OnEnable() {
    // A nonzero id means the line is already there, so enabling again does not add a second one.
    if (_overlayCounter == 0)
        _overlayCounter =
            engine::DeveloperCounters::Add("Pooled copies in use", [this] { return CopiesInUse(); });
}

void Pool::OnDisable() {
    engine::DeveloperCounters::Remove(_overlayCounter);
    _overlayCounter = 0;
}

// Covers a pool destroyed without OnDisable or OnDestroy having run; both callbacks hold this and
// must not outlive it.
Pool::~Pool() {
    if (_overlayCounter != 0) engine::DeveloperCounters::Remove(_overlayCounter);
    if (_statsSource != 0) ForgetStats();
}

}  // namespace freefall
