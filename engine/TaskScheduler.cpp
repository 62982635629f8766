/*
 * Starts tasks, resumes them from the pass that matches their wait, and destroys them when they
 * end or are stopped. Arming a wait raises the record's armToken and stores a copy in a wait list
 * or timer heap; an entry whose token no longer matches is skipped, so stopping a task needs no
 * search through the lists. Finish() puts the record up for reuse, while its memory stays in place
 * as long as the scheduler lives. Time and frame count come from m_time, and a frame's waits are
 * served by RunFrameWaits().
 */
#include "engine/TaskScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Clock comparisons tolerate the rounding of summed frame times.
constexpr double CLOCK_TOLERANCE = 1e-7;
// A timer list is swept of ended tasks once they are this many and half of it.
constexpr size_t STALE_TIMER_SWEEP = 64;

// Orders a heap so that the earliest deadline (then the earliest armed) is on top.
struct LaterTimer {
    template <class Entry>
    bool operator()(const Entry& a, const Entry& b) const {
        // The standard heap keeps its greatest element on top, so the order is reversed: a
        // deadline of 2.0 ranks below 1.0, and at equal deadlines order 7 ranks below order 3.
        return a.until != b.until ? a.until > b.until : a.order > b.order;
    }
};
}  // namespace

TaskScheduler::~TaskScheduler() {
    for (size_t chunk = 0; chunk < m_chunks.size(); ++chunk) {
        // Chunks before the last one are full; only the last has a partial count.
        const size_t used = chunk + 1 == m_chunks.size() ? m_usedInLastChunk : CHUNK_SIZE;
        for (size_t i = 0; i < used; ++i) {
            TaskRecord& record = m_chunks[chunk][i];
            if (record.root) std::exchange(record.root, {}).destroy();
        }
    }
}

void TaskScheduler::WaitList::Grow(size_t needed) {
    // Doubling keeps regrowth rare: a 65th entry in a list of 64 gives 128. A large Append() can
    // need more than double.
    const size_t capacity = std::max<size_t>({needed, m_capacity * 2, 64});
    auto* data = new WaitEntry[capacity];
    std::copy(m_data, m_data + m_size, data);
    delete[] m_data;
    m_data = data;
    m_capacity = capacity;
}

void TaskScheduler::WaitList::Append(const WaitList& other) {
    if (m_size + other.m_size > m_capacity) Grow(m_size + other.m_size);
    std::copy(other.begin(), other.end(), m_data + m_size);
    m_size += other.m_size;
}

TaskRecord& TaskScheduler::AcquireRecord() {
    if (!m_free.empty()) {
        TaskRecord* record = m_free.back();
        m_free.pop_back();
        return *record;
    }
    if (m_usedInLastChunk == CHUNK_SIZE) {
        // The vector may move its pointers, but the chunks stay put, so record addresses in
        // handles and wait lists remain valid.
        m_chunks.push_back(std::make_unique<TaskRecord[]>(CHUNK_SIZE));
        m_usedInLastChunk = 0;
    }
    return m_chunks.back()[m_usedInLastChunk++];
}

TaskHandle TaskScheduler::Start(Component& owner, Task task, std::vector<TaskRecord*>& ownerTasks) {
    if (!task.Valid()) return {};
    TaskRecord& record = AcquireRecord();
    // The token carries on across reuse, so entries left by the previous task stay stale.
    const uint32_t token = record.armToken + 1;
    record = TaskRecord{};
    record.armToken = token;
    Task::Handle handle = task.Release();
    // A fresh id makes handles to the record's previous task read as ended.
    record.id = m_nextId++;
    record.scheduler = this;
    record.owner = &owner;
    record.ownerTasks = &ownerTasks;
    record.root = handle;
    record.resumeAt = handle;
    handle.promise().record = &record;
    ownerTasks.push_back(&record);
    ++m_runningCount;
    const TaskHandle result(&record, record.id);
    // Runs the task up to its first wait, so it may be over before the caller gets the handle. The
    // record must be complete and listed in ownerTasks by now, because Finish() removes it from
    // there.
    Resume(record);
    return result;
}

void TaskScheduler::Stop(const TaskHandle& handle) {
    if (handle.IsRunning()) Stop(*handle.Record());
}

void TaskScheduler::Stop(TaskRecord& record) {
    if (!record.root) return;
    // A coroutine cannot be destroyed while it runs. The request is carried out by Resume() once
    // the task suspends.
    if (record.running) {
        record.stopRequested = true;
        return;
    }
    Finish(record);
}

void TaskScheduler::Arm(TaskRecord& record, WaitKind kind, double seconds) {
    // Record and entry share the new token until the task waits again or ends.
    const WaitEntry entry{&record, ++record.armToken};
    record.wait = kind;
    record.armedFrame = m_time.FrameCount();
    switch (kind) {
        case WaitKind::NextFrame:
            // The armed list holds the waits of a single frame, so older ones move out before this
            // one joins. A wait armed in frame 10 comes due in the pass of frame 11, even if frame
            // 10's pass is still to come.
            if (m_nextFrameArmedIn != record.armedFrame) RollNextFrame();
            m_nextFrameArmed.push_back(entry);
            break;
        case WaitKind::PhysicsStep:
            m_physicsWaits.push_back(entry);
            break;
        case WaitKind::EndOfFrame:
            m_endOfFrameWaits.push_back(entry);
            break;
        case WaitKind::GameSeconds:
            ArmTimer(m_gameTimers, record, m_time.GameTime() + seconds);
            break;
        case WaitKind::RealSeconds:
            ArmTimer(m_realTimers, record, m_time.RealTime() + seconds);
            break;
        case WaitKind::Condition:
            m_conditions.push_back(entry);
            break;
        case WaitKind::OtherTask:
            m_taskWaits.push_back(entry);
            break;
        case WaitKind::None:
            break;
    }
}

void TaskScheduler::ArmTimer(TimerList& timers, TaskRecord& record, double until) {
    // With 64 stale entries a heap of 128 is swept and one of 200 is not, which keeps the cost of
    // a rebuild in proportion to what it removes.
    if (timers.stale >= STALE_TIMER_SWEEP && timers.stale * 2 >= timers.heap.size()) {
        std::erase_if(timers.heap, [](const TimerEntry& e) { return e.record->armToken != e.token; });
        // Erasing breaks the heap order that push_heap below relies on.
        std::make_heap(timers.heap.begin(), timers.heap.end(), LaterTimer{});
        timers.stale = 0;
    }
    timers.heap.push_back({until, m_timerOrder++, &record, record.armToken});
    std::push_heap(timers.heap.begin(), timers.heap.end(), LaterTimer{});
}

void TaskScheduler::RollNextFrame() {
    const uint64_t frame = m_time.FrameCount();
    if (m_nextFrameArmedIn == frame) return;
    // Everything armed in an earlier frame is due at the next frame pass.
    if (m_nextFrameDue.empty()) {
        m_nextFrameDue.swap(m_nextFrameArmed);
    } else {
        // Waits are still due here if no frame pass ran since the last roll; the older ones stay
        // in front.
        m_nextFrameDue.Append(m_nextFrameArmed);
        m_nextFrameArmed.clear();
    }
    m_nextFrameArmedIn = frame;
}

void TaskScheduler::RunList(WaitList& list, WaitList& running) {
    if (list.empty()) return;
    // Tasks that wait again during the pass go to the emptied list, for the next pass.
    running.swap(list);
    for (const WaitEntry& entry : running) {
        TaskRecord& record = *entry.record;
        // A task resumed earlier in this pass may have stopped this one, which changes its token.
        if (record.armToken == entry.token) Resume(record);
    }
    running.clear();
}

void TaskScheduler::RunPhysicsStepWaits() {
    RunList(m_physicsWaits, m_physicsRunning);
}

void TaskScheduler::RunEndOfFrameWaits() {
    RunList(m_endOfFrameWaits, m_endOfFrameRunning);
}

void TaskScheduler::RunFrameWaits() {
    RunTimers(m_gameTimers, m_time.GameTime());
    RunTimers(m_realTimers, m_time.RealTime());
    // Arm() rolls only when a new next-frame wait comes in, so a frame without one is rolled here.
    RollNextFrame();
    RunList(m_nextFrameDue, m_nextFrameRunning);
    RunConditions();
    // Comes last so that a task which ended in the steps above releases its waiters in the same
    // frame.
    RunTaskWaits();
}

void TaskScheduler::RunTimers(TimerList& timers, double now) {
    const uint64_t frame = m_time.FrameCount();
    std::vector<TimerEntry>& heap = timers.heap;
    // A deadline of 1.0 is met by a clock at 0.99999995.
    while (!heap.empty() && heap.front().until <= now + CLOCK_TOLERANCE) {
        std::pop_heap(heap.begin(), heap.end(), LaterTimer{});
        // Copied and removed before Resume(), since the task may arm another timer and change this
        // heap.
        const TimerEntry entry = heap.back();
        heap.pop_back();
        TaskRecord& record = *entry.record;
        if (record.armToken != entry.token) {
            if (timers.stale > 0) --timers.stale;
            continue;
        }
        // A wait never ends in the frame it began, however short.
        if (record.armedFrame >= frame) {
            // Set aside until the loop ends; pushed back now, it would return to the top and the
            // loop would not finish.
            timers.held.push_back(entry);
            continue;
        }
        Resume(record);
    }
    for (const TimerEntry& entry : timers.held) {
        heap.push_back(entry);
        std::push_heap(heap.begin(), heap.end(), LaterTimer{});
    }
    timers.held.clear();
}

void TaskScheduler::RunConditions() {
    if (m_conditions.empty()) return;
    const uint64_t frame = m_time.FrameCount();
    // Conditions armed during the walk go to the emptied list, so the one being walked does not
    // change.
    m_conditionsChecking.swap(m_conditions);
    for (const WaitEntry& entry : m_conditionsChecking) {
        TaskRecord& record = *entry.record;
        if (record.armToken != entry.token) continue;
        if (record.armedFrame >= frame) {
            m_conditionsKept.push_back(entry);
        } else if (CheckCondition(record)) {
            Resume(record);
        } else if (record.root && record.armToken == entry.token) {
            // CheckCondition() also returns false after stopping a task whose predicate threw;
            // that task is not kept.
            m_conditionsKept.push_back(entry);
        }
    }
    m_conditionsChecking.clear();
    // Waits still unmet keep their order, ahead of those armed during this pass.
    m_conditionsKept.Append(m_conditions);
    m_conditions.swap(m_conditionsKept);
    m_conditionsKept.clear();
}

void TaskScheduler::RunTaskWaits() {
    if (m_taskWaits.empty()) return;
    m_taskWaitsChecking.swap(m_taskWaits);
    // A single walk: a task that ends during it releases waiters further down the list now, and
    // those already passed in the next frame pass.
    for (const WaitEntry& entry : m_taskWaitsChecking) {
        TaskRecord& record = *entry.record;
        if (record.armToken != entry.token) continue;
        const TaskRecord* awaited = record.awaited;
        // A different id means the record was reused, so the awaited task has ended just as with
        // an empty root.
        if (awaited == nullptr || awaited->id != record.awaitedId || !awaited->root) {
            Resume(record);
        } else {
            m_taskWaitsKept.push_back(entry);
        }
    }
    m_taskWaitsChecking.clear();
    m_taskWaitsKept.Append(m_taskWaits);
    m_taskWaits.swap(m_taskWaitsKept);
    m_taskWaitsKept.clear();
}

bool TaskScheduler::CheckCondition(TaskRecord& record) {
    // A failing predicate is reported like a failing hook and ends only its task.
    try {
        return record.condition(record.conditionContext);
    } catch (const std::exception& error) {
        Log::Error("WaitUntil of a task on '{0}' failed: {1}", OwnerName(record), error.what());
    } catch (...) {
        Log::Error("WaitUntil of a task on '{0}' failed: {1}", OwnerName(record), "unknown error");
    }
    // The task is suspended while its predicate runs, so this destroys it at once, predicate
    // included.
    Stop(record);
    return false;
}

std::string TaskScheduler::OwnerName(const TaskRecord& record) {
    // Only a component on an object can start a task.
    return record.owner != nullptr ? record.owner->Owner().Name() : std::string("(no object)");
}

void TaskScheduler::Resume(TaskRecord& record) {
    // A timer that came due has already left its heap. With the kind cleared, Finish() counts a
    // stale timer only if the task armed a new one.
    record.wait = WaitKind::None;
    record.running = true;
    record.resumeAt.resume();
    record.running = false;
    // Checked after resume() returns, when the coroutine is suspended and can be destroyed.
    if (record.finished || record.stopRequested) Finish(record);
}

void TaskScheduler::Finish(TaskRecord& record) {
    // Emptied first, so a Stop() from a destructor in the frame finds the task already ended and
    // returns.
    std::coroutine_handle<> root = std::exchange(record.root, {});
    if (!root) return;
    if (record.ownerTasks != nullptr) std::erase(*record.ownerTasks, &record);
    record.ownerTasks = nullptr;
    // The entry stays in the heap; the count tells ArmTimer() when a sweep pays off.
    if (record.wait == WaitKind::GameSeconds) ++m_gameTimers.stale;
    if (record.wait == WaitKind::RealSeconds) ++m_realTimers.stale;
    record.wait = WaitKind::None;
    ++record.armToken;  // every list entry of the task is stale from here on
    --m_runningCount;
    // Frees the whole chain of nested frames at once.
    root.destroy();
    // Offered for reuse only after destroy(), so a task started by a destructor in the frame gets
    // another record.
    m_free.push_back(&record);
}

}  // namespace engine
