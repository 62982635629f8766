#pragma once
// Counts the heap allocations Bullet makes through its own allocator (rigid bodies,
// shapes, broadphase nodes, pair arrays), which the global operator new never sees.
#include <cstdint>

namespace bench {

class BulletAllocationCounter {
public:
    // Routes Bullet's allocator through the counter; call before the first Bullet object.
    static void Install();
    // Allocations since Install.
    static uint64_t Count();
};

}  // namespace bench
