#include "engine/TaskScheduler.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Clock comparisons tolerate the rounding of summed frame times.
constexpr double CLOCK_TOLERANCE = 1e-7;
}  // namespace

TaskScheduler::~TaskScheduler() {
    for (TaskRecord* record : m_active) {
        if (record->root) record->root.destroy();
        record->root = {};
    }
}

TaskHandle TaskScheduler::Start(Component& owner, Task task, std::vector<TaskRecord*>& ownerTasks) {
    if (!task.Valid()) return {};
    TaskRecord* record;
    if (!m_free.empty()) {
        record = m_free.back();
        m_free.pop_back();
    } else {
        record = &m_storage.emplace_back();
    }
    *record = TaskRecord{};
    Task::Handle handle = task.Release();
    record->id = m_nextId++;
    record->scheduler = this;
    record->owner = &owner;
    record->ownerTasks = &ownerTasks;
    record->root = handle;
    record->resumeAt = handle;
    record->armedPass = m_passSerial;
    handle.promise().record = record;
    ownerTasks.push_back(record);
    m_active.push_back(record);
    const TaskHandle result(record, record->id);
    Resume(*record);
    return result;
}

void TaskScheduler::Stop(const TaskHandle& handle) {
    if (handle.IsRunning()) Stop(*handle.Record());
}

void TaskScheduler::Stop(TaskRecord& record) {
    if (!record.root) return;
    if (record.running) {
        record.stopRequested = true;
        return;
    }
    Finish(record);
}

void TaskScheduler::Arm(TaskRecord& record, WaitKind kind, double seconds) {
    record.wait = kind;
    record.armedFrame = m_time.FrameCount();
    record.armedPass = m_passSerial;
    if (kind == WaitKind::GameSeconds) record.until = m_time.GameTime() + seconds;
    if (kind == WaitKind::RealSeconds) record.until = m_time.RealTime() + seconds;
}

bool TaskScheduler::IsReady(TaskRecord& record, Pass pass) {
    const bool laterFrame = m_time.FrameCount() > record.armedFrame;
    switch (pass) {
        case Pass::Physics:
            return record.wait == WaitKind::PhysicsStep;
        case Pass::EndOfFrame:
            return record.wait == WaitKind::EndOfFrame;
        case Pass::Frame:
            switch (record.wait) {
                case WaitKind::GameSeconds:
                    return laterFrame && m_time.GameTime() + CLOCK_TOLERANCE >= record.until;
                case WaitKind::RealSeconds:
                    return laterFrame && m_time.RealTime() + CLOCK_TOLERANCE >= record.until;
                case WaitKind::NextFrame:
                    return laterFrame;
                case WaitKind::Condition:
                    return laterFrame && CheckCondition(record);
                case WaitKind::OtherTask:
                    return record.awaited == nullptr || record.awaited->id != record.awaitedId ||
                           !record.awaited->root;
                default:
                    return false;
            }
    }
    return false;
}

bool TaskScheduler::CheckCondition(TaskRecord& record) {
    // A failing predicate is reported like a failing hook and ends only its task.
    try {
        return record.condition(record.conditionContext);
    } catch (const std::exception& error) {
        Log::Error("WaitUntil of a task on '{0}' failed: {1}", OwnerName(record), error.what());
        record.conditionFailed = true;
        return false;
    } catch (...) {
        Log::Error("WaitUntil of a task on '{0}' failed: {1}", OwnerName(record), "unknown error");
        record.conditionFailed = true;
        return false;
    }
}

std::string TaskScheduler::OwnerName(const TaskRecord& record) {
    // Only a component on an object can start a task.
    return record.owner != nullptr ? record.owner->Owner().Name() : std::string("(no object)");
}

namespace {
// Keeps the pass depth right even if something throws out of a pass.
class PassDepth {
public:
    explicit PassDepth(int& depth) : m_depth(depth) { ++m_depth; }
    ~PassDepth() { --m_depth; }
    PassDepth(const PassDepth&) = delete;
    PassDepth& operator=(const PassDepth&) = delete;

private:
    int& m_depth;
};
}  // namespace

void TaskScheduler::RunPass(Pass pass) {
    const uint64_t serial = ++m_passSerial;
    {
        const PassDepth depth(m_passDepth);
        // Indexing (not iterators): tasks started during the pass are appended.
        for (size_t i = 0; i < m_active.size(); ++i) {
            TaskRecord* record = m_active[i];
            if (!record->root || record->running || record->armedPass >= serial) continue;
            if (!IsReady(*record, pass)) {
                if (record->conditionFailed) Stop(*record);
                continue;
            }
            Resume(*record);
        }
    }
    if (m_passDepth == 0 && m_deadCount > 0) Compact();
}

void TaskScheduler::Resume(TaskRecord& record) {
    record.wait = WaitKind::None;
    record.running = true;
    record.resumeAt.resume();
    record.running = false;
    if (record.finished || record.stopRequested) Finish(record);
}

void TaskScheduler::Finish(TaskRecord& record) {
    std::coroutine_handle<> root = std::exchange(record.root, {});
    if (record.ownerTasks != nullptr) std::erase(*record.ownerTasks, &record);
    record.ownerTasks = nullptr;
    ++m_deadCount;
    // Frees the whole chain of nested frames at once.
    if (root) root.destroy();
    if (m_passDepth == 0) Compact();
}

void TaskScheduler::Compact() {
    auto dead = std::stable_partition(m_active.begin(), m_active.end(), [](const TaskRecord* record) {
        return static_cast<bool>(record->root);
    });
    m_free.insert(m_free.end(), dead, m_active.end());
    m_active.erase(dead, m_active.end());
    m_deadCount = 0;
}

}  // namespace engine
