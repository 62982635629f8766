#include "engine/Component.h"

#include <algorithm>
#include <array>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Component::Component() : Object("") {}

Component::Component(const Component& other)
    : Object(other), m_cloner(other.m_cloner), m_frameHooks(other.m_frameHooks), m_enabled(other.m_enabled) {}

Component::~Component() {
    // Freed without a destroy pass (with a scene that goes, say): the world must not keep it.
    if ((m_live || m_pendingStart) && m_owner != nullptr) m_owner->GetWorld().Unlist(*this);
    while (!m_tasks.empty()) {
        TaskRecord* record = m_tasks.back();
        record->scheduler->Stop(*record);
        // A record that could not stop now (it is running) must not keep pointing here.
        if (!m_tasks.empty() && m_tasks.back() == record) {
            record->ownerTasks = nullptr;
            m_tasks.pop_back();
        }
    }
}

Transform& Component::GetTransform() const {
    return m_owner->GetTransform();
}

World& Component::GetWorld() const {
    return m_owner->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_owner == nullptr || !m_created || IsDestroyRequested()) return;
    if (enabled && m_owner->IsRunning()) {
        GetWorld().EnableComponent(*this);
    } else if (!enabled && m_live) {
        GetWorld().DisableComponent(*this, false);
    }
}

TaskHandle Component::StartTask(Task task) {
    if (m_owner == nullptr || !m_owner->IsRunning()) {
        Log::Error("StartTask: '{0}' is not active; the task was not started",
                   m_owner != nullptr ? m_owner->Name() : std::string("(no object)"));
        return {};
    }
    // Another component's coroutine would keep using that component after it is gone.
    if (const Component* owner = task.Owner(); owner != nullptr && owner != this) {
        Log::Error("StartTask: '{0}' was given a coroutine of a component on '{1}'; the task was not started",
                   m_owner->Name(),
                   owner->m_owner != nullptr ? owner->m_owner->Name() : std::string("(no object)"));
        return {};
    }
    return GetWorld().Tasks().Start(*this, std::move(task), m_tasks);
}

void Component::StopTask(TaskHandle& handle) {
    if (handle.IsRunning()) {
        TaskRecord* record = handle.Record();
        if (record->owner == this) {
            record->scheduler->Stop(*record);
        } else {
            Log::Warning("StopTask: the task belongs to another component; left running");
            return;
        }
    }
    handle.Reset();
}

void Component::ReportHookFailure(const char* hookName, const char* what) const {
    Log::Error("{0} of a component on '{1}' failed: {2}", hookName,
               m_owner != nullptr ? m_owner->Name() : std::string("(no object)"), what);
}

void Component::StopAllTasks() {
    if (m_tasks.empty()) return;
    // Stopping changes the list (and a running task only stops later), so the tasks are
    // taken as a snapshot first: on the stack for the usual few, so that switching an
    // object off allocates nothing.
    constexpr size_t FEW = 8;
    if (m_tasks.size() <= FEW) {
        std::array<TaskRecord*, FEW> tasks{};
        const size_t count = m_tasks.size();
        std::copy(m_tasks.begin(), m_tasks.end(), tasks.begin());
        for (size_t i = 0; i < count; ++i) tasks[i]->scheduler->Stop(*tasks[i]);
        return;
    }
    const std::vector<TaskRecord*> tasks = m_tasks;
    for (TaskRecord* record : tasks) record->scheduler->Stop(*record);
}

}  // namespace engine
