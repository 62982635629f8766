// Coroutine frames are handed back for reuse by size class; large ones go to the heap.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/PoolStats.h"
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

namespace {
// The pool report's mark for the frames of the 1920-byte class; zero before any.
engine::PoolStats::Mark Class1920() {
    for (const engine::PoolStats::Mark& mark : engine::PoolStats::Collect())
        if (mark.name == "task frames 1920 B") return mark;
    return {};
}
}  // namespace

TEST(TaskFramePoolTest, TheReportShowsTheMostFramesOfAClassOutAtOnce) {
    // Earlier frames of this class may have set a mark already: go past it.
    constexpr std::size_t SIZE = 1900;
    const std::size_t before = Class1920().highWater;
    std::vector<void*> frames;
    for (std::size_t i = 0; i < before + 2; ++i) frames.push_back(TaskFramePool::Allocate(SIZE - i % 2 * 20));
    EXPECT_EQ(Class1920().highWater, before + 2) << "frames of sizes in one class count together";
    const std::size_t made = Class1920().capacity;
    EXPECT_GE(made, before + 2);

    for (std::size_t i = 0; i < frames.size(); ++i) TaskFramePool::Free(frames[i], SIZE - i % 2 * 20);
    void* again = TaskFramePool::Allocate(SIZE);
    EXPECT_EQ(Class1920().highWater, before + 2);
    EXPECT_EQ(Class1920().capacity, made) << "a reused block is not a new one";
    TaskFramePool::Free(again, SIZE);
}
