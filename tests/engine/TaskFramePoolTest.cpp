// Coroutine frames are handed back for reuse by size class; large ones go to the heap.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/TaskFramePool.h"

using engine::TaskFramePool;

TEST(TaskFramePoolTest, AFreedFrameIsReusedForAFrameOfItsSizeClass) {
    struct Case {
        std::size_t freed;
        std::size_t asked;
        bool reused;
    };
    const Case cases[] = {
        {200, 200, true},   // the same size
        {200, 220, true},   // another size of the same class
        {200, 260, false},  // a larger class never gets a smaller block
        {1, 64, true},      // the smallest class
        {TaskFramePool::LARGEST_POOLED, TaskFramePool::LARGEST_POOLED, true},
    };
    for (const Case& c : cases) {
        void* first = TaskFramePool::Allocate(c.freed);
        std::memset(first, 0xab, c.freed);
        TaskFramePool::Free(first, c.freed);
        void* second = TaskFramePool::Allocate(c.asked);
        std::memset(second, 0xcd, c.asked);  // the whole block is usable
        EXPECT_EQ(second == first, c.reused) << c.freed << " then " << c.asked;
        TaskFramePool::Free(second, c.asked);
        if (!c.reused) {
            // Take the first block back out, so later cases start from empty lists.
            TaskFramePool::Free(TaskFramePool::Allocate(c.freed), c.freed);
        }
    }
}

TEST(TaskFramePoolTest, FramesAliveTogetherAreDistinct) {
    void* a = TaskFramePool::Allocate(300);
    void* b = TaskFramePool::Allocate(300);
    TaskFramePool::Free(a, 300);
    void* c = TaskFramePool::Allocate(300);
    EXPECT_NE(b, c);
    EXPECT_EQ(a, c);
    void* big = TaskFramePool::Allocate(TaskFramePool::LARGEST_POOLED + 1);
    std::memset(big, 0, TaskFramePool::LARGEST_POOLED + 1);
    TaskFramePool::Free(big, TaskFramePool::LARGEST_POOLED + 1);
    TaskFramePool::Free(b, 300);
    TaskFramePool::Free(c, 300);
}
