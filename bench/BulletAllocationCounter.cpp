#include "BulletAllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<uint64_t> g_bulletAllocations{0};

void* CountedAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
}  // namespace

void bench::BulletAllocationCounter::Install() {
    // The aligned allocator stays Bullet's own, which sits on this one.
    btAlignedAllocSetCustom(&CountedAlloc, &std::free);
}

uint64_t bench::BulletAllocationCounter::Count() {
    return g_bulletAllocations.load(std::memory_order_relaxed);
}
