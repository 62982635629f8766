#pragma once
// Counts heap allocations made through the global operator new, for the benchmarks
// that set a goal on allocations. Linking AllocationCounter.cpp replaces the global
// operator new and delete for the whole benchmark program.
#include <cstdint>

namespace bench {

class AllocationCounter {
public:
    // Allocations since the program started.
    static uint64_t Count();
};

}  // namespace bench
