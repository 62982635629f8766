#pragma once
// A seeded reordering that always keeps the first element first. One draw of the
// subtractive generator decides the rest of the order, so a level block replays
// identically for the same seed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/SubtractiveRandom.h"

namespace VelmoraTools {

// A new list; `list` is unchanged. An empty list gives an empty list.
template <class T>
std::vector<T> ShuffleOrdered(const std::vector<T>& list, int32_t seed) {
    std::vector<T> remaining = list;
    std::vector<T> result;
    if (remaining.empty()) return result;
    result.reserve(remaining.size());
    SubtractiveRandom generator(seed);
    const int32_t draw = generator.NextRaw();
    result.push_back(std::move(remaining.front()));
    remaining.erase(remaining.begin());
    while (!remaining.empty()) {
        const auto position = static_cast<size_t>(draw) % remaining.size();
        result.push_back(std::move(remaining[position]));
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(position));
    }
    return result;
}

}  // namespace VelmoraTools
