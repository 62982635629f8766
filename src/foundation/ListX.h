#pragma once
// Helpers over std::vector. Random picks use the shared generator, or a fresh
// SubtractiveRandom when a seed is given, so a seed always gives the same pick.
// Picking from an empty list throws std::out_of_range, like the list's own at().
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "foundation/SubtractiveRandom.h"

namespace VelmoraTools {

class ListX {
public:
    static constexpr const char* EMPTY_LIST_MESSAGE = "Can't get a random item from an empty list !";

    template <class T>
    static T& FirstItem(std::vector<T>& list) {
        return list.at(0);
    }
    template <class T>
    static const T& FirstItem(const std::vector<T>& list) {
        return list.at(0);
    }
    template <class T>
    static T& LastItem(std::vector<T>& list) {
        return list.at(list.size() - 1);
    }
    template <class T>
    static const T& LastItem(const std::vector<T>& list) {
        return list.at(list.size() - 1);
    }

    template <class T>
    static int RandomIndex(const std::vector<T>& list) {
        RequireItems(list);
        return engine::Random::Shared().Range(0, static_cast<int>(list.size()));
    }
    template <class T>
    static int RandomIndex(const std::vector<T>& list, int seed) {
        RequireItems(list);
        SubtractiveRandom generator(seed);
        return generator.Next(static_cast<int32_t>(list.size()));
    }
    template <class T>
    static const T& RandomItem(const std::vector<T>& list) {
        return list[RandomIndex(list)];
    }
    template <class T>
    static const T& RandomItem(const std::vector<T>& list, int seed) {
        return list[RandomIndex(list, seed)];
    }

    // Fisher-Yates from the end.
    template <class T>
    static void Shuffle(std::vector<T>& list, int seed) {
        SubtractiveRandom generator(seed);
        for (size_t n = list.size(); n >= 2; --n) {
            const size_t k = static_cast<size_t>(generator.Next(static_cast<int32_t>(n)));
            std::swap(list[k], list[n - 1]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, SubtractiveRandom::SeedFromTicks());
    }

    // A shuffle bag addressed by a running counter: seeds 0..c-1 walk one permutation
    // without repeats, the next c seeds another.
    template <class T>
    static T ShuffleRandomItem(const std::vector<T>& list, int seed) {
        RequireItems(list);
        const int count = static_cast<int>(list.size());
        // Floored, so a negative counter keeps walking bags instead of indexing below 0.
        int bag = seed / count;
        int slot = seed % count;
        if (slot < 0) {
            slot += count;
            --bag;
        }
        std::vector<T> copy = list;
        Shuffle(copy, bag);
        return copy[static_cast<size_t>(slot)];
    }

    template <class T>
    static void AddIfNotContains(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void AddIfNotContains(std::vector<T>& list, const std::vector<T>& items) {
        for (const T& item : items) AddIfNotContains(list, item);
    }
    template <class T>
    static void RemoveIfContains(std::vector<T>& list, const T& item) {
        const auto found = std::find(list.begin(), list.end(), item);
        if (found != list.end()) list.erase(found);
    }
    template <class T>
    static void RemoveIfContains(std::vector<T>& list, const std::vector<T>& items) {
        for (const T& item : items) RemoveIfContains(list, item);
    }

private:
    template <class T>
    static void RequireItems(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range(EMPTY_LIST_MESSAGE);
    }
};

}  // namespace VelmoraTools
