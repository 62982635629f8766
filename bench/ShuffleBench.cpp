// ShuffleOrdered of a 100-item list: one generator seeding and one draw, then the moves.
#include <benchmark/benchmark.h>

#include <vector>

#include "levels/ShuffleOrdered.h"

static void BM_ShuffleOrdered100(benchmark::State& state) {
    std::vector<int> items(100);
    for (int i = 0; i < 100; ++i) items[static_cast<size_t>(i)] = i;
    int32_t seed = 0;
    for (auto _ : state) {
        std::vector<int> shuffled = VelmoraTools::ShuffleOrdered(items, seed++);
        benchmark::DoNotOptimize(shuffled.data());
    }
}
BENCHMARK(BM_ShuffleOrdered100);
