/*
 * Moves control between a task's coroutines and hands their waits to the scheduler. Awaiting a
 * nested task jumps straight into the child, and its end jumps back to the parent. The shared
 * TaskRecord follows along, so the scheduler resumes the innermost coroutine.
 */
#include "engine/Task.h"

#include <exception>

#include "engine/Log.h"
#include "engine/TaskScheduler.h"

namespace engine {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle finishing) noexcept {
    promise_type& promise = finishing.promise();
    if (promise.continuation) {
        // The child is done and must not be resumed again, so the record points back at the
        // parent.
        if (promise.record != nullptr) promise.record->resumeAt = promise.continuation;
        return promise.continuation;
    }
    // Only marks the end; TaskScheduler::Resume() destroys the frame once control is back there.
    if (promise.record != nullptr) promise.record->finished = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() noexcept {
    if (continuation) {
        failure = std::current_exception();
        return;
    }
    try {
        // Rethrows the current exception to sort it by type; the handlers keep it inside this
        // noexcept function.
        throw;
    } catch (const std::exception& error) {
        Log::Error("Task ended by an exception: {0}", error.what());
    } catch (...) {
        Log::Error("Task ended by an unknown exception");
    }
}

std::coroutine_handle<> Task::NestedAwaiter::await_suspend(Handle parent) noexcept {
    TaskRecord* record = parent.promise().record;
    child.promise().record = record;
    child.promise().continuation = parent;
    if (record != nullptr) record->resumeAt = child;
    return child;
}

static TaskRecord* RecordOf(Task::Handle waiting) {
    TaskRecord* record = waiting.promise().record;
    if (record == nullptr) ReportWaitOutsideATask();
    return record;
}

void ReportWaitOutsideATask() {
    Log::Error("A task waited without being started with StartTask; it will never resume");
}

void ArmConditionWait(Task::Handle waiting, bool (*check)(const void*), const void* context) {
    TaskRecord* record = RecordOf(waiting);
    if (record == nullptr) return;
    record->resumeAt = waiting;
    record->condition = check;
    record->conditionContext = context;
    record->scheduler->Arm(*record, WaitKind::Condition, 0.0);
}

void TaskDoneAwaiter::await_suspend(Task::Handle waiting) const noexcept {
    TaskRecord* record = RecordOf(waiting);
    if (record == nullptr) return;
    record->resumeAt = waiting;
    record->awaited = other.Record();
    // Records are reused, so the id tells the awaited task from a later one in the same record.
    record->awaitedId = other.Id();
    record->scheduler->Arm(*record, WaitKind::OtherTask, 0.0);
}

}  // namespace engine
