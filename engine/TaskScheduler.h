#pragma once
// Keeps every running task of a world and resumes each at its point of the frame.
// Each kind of wait has its own list, so a pass touches only the tasks it may resume;
// records live in fixed chunks and are reused, so resuming and re-arming a task
// never allocates once the lists have grown to their working size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Task.h"
#include "engine/Time.h"

namespace engine {

class Time;

class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time) : m_time(time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task's body up to its first wait. The task belongs to `owner`.
    TaskHandle Start(Component& owner, Task task, std::vector<TaskRecord*>& ownerTasks);
    // Ends a task now and frees its frame; a task stopping itself ends at its next wait.
    void Stop(const TaskHandle& handle);
    void Stop(TaskRecord& record);

    void RunPhysicsStepWaits();
    // Game seconds (earliest deadline first), real seconds, next frame, conditions,
    // then waits on other tasks; within each kind, in the order the waits began.
    void RunFrameWaits();
    void RunEndOfFrameWaits();

    void Arm(TaskRecord& record, WaitKind kind, double seconds);
    // The common wait, kept inline for the resume path.
    void ArmNextFrame(TaskRecord& record) {
        record.wait = WaitKind::NextFrame;
        if (m_nextFrameArmedIn != m_time.FrameCount()) RollNextFrame();
        m_nextFrameArmed.push_back({&record, ++record.armToken});
    }
    size_t RunningCount() const { return m_runningCount; }
    uint64_t PhysicsStepCount() const { return m_physicsSteps; }
    void OnPhysicsStepBegin() { ++m_physicsSteps; }

private:
    // A task in a wait list; a stale entry (the task waited anew or ended) is skipped.
    struct WaitEntry {
        TaskRecord* record;
        uint32_t token;
    };
    // A growable array of entries whose append is small enough to inline into every
    // coroutine's wait; growing (rare once warm) is out of line.
    class WaitList {
    public:
        WaitList() = default;
        ~WaitList() { delete[] m_data; }
        WaitList(const WaitList&) = delete;
        WaitList& operator=(const WaitList&) = delete;

        void push_back(const WaitEntry& entry) {
            if (m_size == m_capacity) [[unlikely]]
                Grow(m_size + 1);
            m_data[m_size++] = entry;
        }
        void Append(const WaitList& other);
        void swap(WaitList& other) noexcept {
            std::swap(m_data, other.m_data);
            std::swap(m_size, other.m_size);
            std::swap(m_capacity, other.m_capacity);
        }
        void clear() { m_size = 0; }
        bool empty() const { return m_size == 0; }
        const WaitEntry* begin() const { return m_data; }
        const WaitEntry* end() const { return m_data + m_size; }

    private:
        void Grow(size_t needed);
        WaitEntry* m_data = nullptr;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };
    struct TimerEntry {
        double until;
        uint64_t order;  // arm order breaks ties between equal deadlines
        TaskRecord* record;
        uint32_t token;
    };
    struct TimerList {
        std::vector<TimerEntry> heap;  // earliest deadline first
        std::vector<TimerEntry> held;  // due but armed this frame
        size_t stale = 0;
    };

    TaskRecord& AcquireRecord();
    void Resume(TaskRecord& record);
    void Finish(TaskRecord& record);
    void RunList(WaitList& list, WaitList& running);
    void ArmTimer(TimerList& timers, TaskRecord& record, double until);
    void RunTimers(TimerList& timers, double now);
    void RunConditions();
    void RunTaskWaits();
    void RollNextFrame();
    bool CheckCondition(TaskRecord& record);
    static std::string OwnerName(const TaskRecord& record);

    static constexpr size_t CHUNK_SIZE = 256;

    const Time& m_time;
    std::vector<std::unique_ptr<TaskRecord[]>> m_chunks;
    size_t m_usedInLastChunk = CHUNK_SIZE;
    std::vector<TaskRecord*> m_free;
    size_t m_runningCount = 0;
    uint64_t m_nextId = 1;
    uint64_t m_physicsSteps = 0;
    uint64_t m_timerOrder = 0;

    WaitList m_physicsWaits, m_physicsRunning;
    WaitList m_endOfFrameWaits, m_endOfFrameRunning;
    // Next-frame waits armed in frame m_nextFrameArmedIn, and those armed earlier.
    WaitList m_nextFrameArmed, m_nextFrameDue, m_nextFrameRunning;
    uint64_t m_nextFrameArmedIn = 0;
    TimerList m_gameTimers, m_realTimers;
    WaitList m_conditions, m_conditionsChecking, m_conditionsKept;
    WaitList m_taskWaits, m_taskWaitsChecking, m_taskWaitsKept;
};

void ReportWaitOutsideATask();

inline void WaitAwaiter::await_suspend(Task::Handle waiting) const noexcept {
    TaskRecord* record = waiting.promise().record;
    if (record == nullptr) {
        ReportWaitOutsideATask();
        return;
    }
    record->resumeAt = waiting;
    if (kind == WaitKind::NextFrame) {
        record->scheduler->ArmNextFrame(*record);
    } else {
        record->scheduler->Arm(*record, kind, seconds);
    }
}

}  // namespace engine
