#pragma once
// Keeps every running task of a world and resumes each at its point of the frame.
// Records are pooled, so resuming and re-arming a task never allocates.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/Task.h"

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

    void RunPhysicsStepWaits() { RunPass(Pass::Physics); }
    void RunFrameWaits() { RunPass(Pass::Frame); }
    void RunEndOfFrameWaits() { RunPass(Pass::EndOfFrame); }

    void Arm(TaskRecord& record, WaitKind kind, double seconds);
    size_t RunningCount() const { return m_active.size() - m_deadCount; }
    uint64_t PhysicsStepCount() const { return m_physicsSteps; }
    void OnPhysicsStepBegin() { ++m_physicsSteps; }

private:
    enum class Pass { Physics, Frame, EndOfFrame };
    void RunPass(Pass pass);
    bool IsReady(TaskRecord& record, Pass pass);
    bool CheckCondition(TaskRecord& record);
    static std::string OwnerName(const TaskRecord& record);
    void Resume(TaskRecord& record);
    void Finish(TaskRecord& record);
    void Compact();

    const Time& m_time;
    std::deque<TaskRecord> m_storage;
    std::vector<TaskRecord*> m_free;
    std::vector<TaskRecord*> m_active;  // in start order
    size_t m_deadCount = 0;
    int m_passDepth = 0;
    uint64_t m_passSerial = 0;
    uint64_t m_nextId = 1;
    uint64_t m_physicsSteps = 0;
};

}  // namespace engine
