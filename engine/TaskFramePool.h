#pragma once
// Reuses the coroutine frames of tasks. A nested wait (`co_await SubTask()`) makes a
// new frame each time; freed frames go to a free list of their size class instead of
// back to the heap, so a steady frame of tasks allocates nothing. Main thread only,
// like the tasks themselves (each thread has its own lists).
#include <cstddef>

namespace engine {

class TaskFramePool {
public:
    // Frames up to this size are pooled; larger ones come from the heap each time.
    static constexpr std::size_t LARGEST_POOLED = 2048;

    static void* Allocate(std::size_t size);
    // `size` is the one the frame was allocated with.
    static void Free(void* frame, std::size_t size) noexcept;
};

}  // namespace engine
