#pragma once
// Resumable tasks: C++20 coroutines that a component starts on itself. A task
// suspends on one of the waits below and the world's scheduler resumes it at the
// matching point of the frame. Nested tasks (`co_await SubTask()`) run inside
// their parent and end with it; an exception that ends a nested task is thrown
// again in the parent, which ends (logged) unless it catches it. A component runs
// only its own member coroutines and coroutines of no component.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/TaskFramePool.h"

namespace engine {

class Component;
class TaskScheduler;

enum class WaitKind : uint8_t {
    None,
    GameSeconds,  // scaled game clock
    RealSeconds,  // unscaled clock
    NextFrame,
    PhysicsStep,
    EndOfFrame,
    Condition,
    OtherTask,
};

// Book-keeping for one started task (its outermost coroutine and everything nested).
struct TaskRecord {
    // Read on every resume; kept together at the front.
    std::coroutine_handle<> resumeAt;  // the innermost suspended coroutine
    TaskScheduler* scheduler = nullptr;
    uint32_t armToken = 0;  // changes whenever the task waits anew or ends
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    uint64_t id = 0;
    Component* owner = nullptr;
    std::vector<TaskRecord*>* ownerTasks = nullptr;
    std::coroutine_handle<> root;  // owns every nested frame
    uint64_t armedFrame = 0;
    bool (*condition)(const void*) = nullptr;
    const void* conditionContext = nullptr;
    TaskRecord* awaited = nullptr;
    uint64_t awaitedId = 0;
};

// Identifies a started task; stays safe to use after the task has ended.
class TaskHandle {
public:
    // While alive, handles copied on this thread start empty: a component copied from a
    // running one must not take over (or try to stop) the original's tasks.
    class ComponentCopyScope {
    public:
        ComponentCopyScope() noexcept { ++s_componentCopies; }
        ~ComponentCopyScope() { --s_componentCopies; }
        ComponentCopyScope(const ComponentCopyScope&) = delete;
        ComponentCopyScope& operator=(const ComponentCopyScope&) = delete;
    };

    TaskHandle() = default;
    TaskHandle(TaskRecord* record, uint64_t id) : m_record(record), m_id(id) {}
    TaskHandle(const TaskHandle& other) noexcept {
        if (s_componentCopies == 0) {
            m_record = other.m_record;
            m_id = other.m_id;
        }
    }
    TaskHandle(TaskHandle&&) noexcept = default;
    TaskHandle& operator=(const TaskHandle&) noexcept = default;
    TaskHandle& operator=(TaskHandle&&) noexcept = default;
    // True while the task has not finished or been stopped.
    bool IsRunning() const { return m_record != nullptr && m_record->id == m_id && m_record->root; }
    explicit operator bool() const { return IsRunning(); }
    void Reset() {
        m_record = nullptr;
        m_id = 0;
    }
    TaskRecord* Record() const { return m_record; }
    uint64_t Id() const { return m_id; }

private:
    static inline thread_local int s_componentCopies = 0;
    TaskRecord* m_record = nullptr;
    uint64_t m_id = 0;
};

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finishing) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskRecord* record = nullptr;
        std::coroutine_handle<> continuation;
        // A nested task's exception, thrown again in the task that awaits it.
        std::exception_ptr failure;
        // The component whose member coroutine this is, if any.
        const Component* owner = nullptr;

        promise_type() noexcept = default;
        // A member coroutine receives its object first; a component's belongs to it.
        template <class Self, class... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
        explicit promise_type(Self& self, Args&...) noexcept : owner(&self) {}

        static void* operator new(std::size_t size) { return TaskFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            TaskFramePool::Free(frame, size);
        }

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    // Runs a nested task inside the awaiting one; the parent resumes when it returns,
    // and an exception that ended the nested task is thrown again in the parent.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().failure) std::rethrow_exception(child.promise().failure);
        }
    };

    Task() = default;
    explicit Task(Handle handle) : m_handle(handle) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (m_handle) m_handle.destroy();
    }

    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{m_handle}; }
    bool Valid() const { return static_cast<bool>(m_handle); }
    // The component the coroutine is a member of (null for other coroutines).
    const Component* Owner() const { return m_handle ? m_handle.promise().owner : nullptr; }
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    Handle m_handle;
};

// A wait on a clock or a frame point.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    // Defined with the scheduler (TaskScheduler.h), so that arming a wait is inlined.
    inline void await_suspend(Task::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

void ArmConditionWait(Task::Handle waiting, bool (*check)(const void*), const void* context);

// Waits until `predicate()` is true, checked once a frame from the next frame on.
template <class Predicate>
struct ConditionAwaiter {
    Predicate predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle waiting) noexcept { ArmConditionWait(waiting, &Check, this); }
    void await_resume() const noexcept {}

private:
    static bool Check(const void* self) {
        auto* awaiter = const_cast<ConditionAwaiter*>(static_cast<const ConditionAwaiter*>(self));
        return static_cast<bool>(awaiter->predicate());
    }
};

// Waits until another started task has ended.
struct TaskDoneAwaiter {
    TaskHandle other;
    bool await_ready() const noexcept { return !other.IsRunning(); }
    void await_suspend(Task::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double gameSeconds) {
    return {WaitKind::GameSeconds, gameSeconds};
}
inline WaitAwaiter WaitRealtime(double realSeconds) {
    return {WaitKind::RealSeconds, realSeconds};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0};
}
inline WaitAwaiter NextPhysicsStep() {
    return {WaitKind::PhysicsStep, 0.0};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0};
}
template <class Predicate>
ConditionAwaiter<Predicate> WaitUntil(Predicate predicate) {
    return ConditionAwaiter<Predicate>{std::move(predicate)};
}
template <class Predicate>
auto WaitWhile(Predicate predicate) {
    return WaitUntil([p = std::move(predicate)]() mutable { return !p(); });
}
inline TaskDoneAwaiter operator co_await(TaskHandle other) noexcept {
    return TaskDoneAwaiter{other};
}

}  // namespace engine

// The scheduler's inline wait paths complete the awaiters above.
#include "engine/TaskScheduler.h"
