#include "engine/TaskFramePool.h"

#include <fmt/format.h>

#include <new>

#include "engine/PoolStats.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define FREEFALL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define FREEFALL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define FREEFALL_POISON(address, size) ((void)(address), (void)(size))
#define FREEFALL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace engine {

namespace {

constexpr std::size_t CLASS_STEP = 64;
constexpr std::size_t CLASS_COUNT = TaskFramePool::LARGEST_POOLED / CLASS_STEP;

struct FreeFrame {
    FreeFrame* next;
};

// Plain pointers only, so the lists need no destruction at exit: frames freed late in
// shutdown still find them intact. The blocks stay reachable from here until exit.
thread_local FreeFrame* t_freeLists[CLASS_COUNT] = {};
// Counters for the pool report: frames handed out now, the most at once, blocks made.
thread_local std::size_t t_out[CLASS_COUNT] = {};
thread_local std::size_t t_highWater[CLASS_COUNT] = {};
thread_local std::size_t t_made[CLASS_COUNT] = {};

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / CLASS_STEP;
}

// The main thread's classes that have made a block, one report line each.
void ReportClasses(std::vector<PoolStats::Mark>& marks) {
    for (std::size_t sizeClass = 0; sizeClass < CLASS_COUNT; ++sizeClass) {
        if (t_made[sizeClass] == 0) continue;
        marks.push_back({fmt::format("task frames {0} B", (sizeClass + 1) * CLASS_STEP),
                         t_highWater[sizeClass], t_made[sizeClass]});
    }
}

}  // namespace

void* TaskFramePool::Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= CLASS_COUNT) return ::operator new(size);
    static const PoolStats::Token reported = PoolStats::Add(ReportClasses);
    (void)reported;
    const std::size_t blockSize = (sizeClass + 1) * CLASS_STEP;
    if (++t_out[sizeClass] > t_highWater[sizeClass]) t_highWater[sizeClass] = t_out[sizeClass];
    FreeFrame*& head = t_freeLists[sizeClass];
    if (head == nullptr) {
        ++t_made[sizeClass];
        return ::operator new(blockSize);
    }
    FreeFrame* frame = head;
    FREEFALL_UNPOISON(frame, blockSize);
    head = frame->next;
    return frame;
}

void TaskFramePool::Free(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) return;
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= CLASS_COUNT) {
        ::operator delete(frame);
        return;
    }
    if (t_out[sizeClass] > 0) --t_out[sizeClass];
    FreeFrame*& head = t_freeLists[sizeClass];
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = head;
    head = freed;
    // The sanitizer build still catches a task frame used after it was freed. The link
    // stays readable: the leak checker follows it to see the pooled frames as held.
    const std::size_t blockSize = (sizeClass + 1) * CLASS_STEP;
    FREEFALL_POISON(static_cast<char*>(frame) + sizeof(FreeFrame), blockSize - sizeof(FreeFrame));
}

}  // namespace engine
