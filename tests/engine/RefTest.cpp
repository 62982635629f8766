// References and object identity when other threads copy references or make objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/Ref.h"

using namespace engine;

// A copy in progress on the main thread must not capture references another thread copies meanwhile.
TEST(RefTest, ARemapRecordsOnlyReferencesCopiedOnItsOwnThread) {
    Object original("original");
    Object copy("copy");
    const Ref<Object> source(original);
    Ref<Object> copiedElsewhere;
    RefRemap remap;
    remap.Map(&original, &copy);
    // Joined before the main thread copies, so the outcome does not depend on timing: this copy is
    // made while the remap exists, but on another thread.
    std::thread worker([&] { copiedElsewhere = source; });
    worker.join();
    // Copied on the thread that made the remap, so Apply turns it from the original to the copy.
    const Ref<Object> copiedHere = source;
    remap.Apply();
    EXPECT_EQ(copiedElsewhere.Get(), &original);
    EXPECT_EQ(copiedHere.Get(), &copy);
}

TEST(RefTest, InstanceIdsStayUniqueWhenObjectsAreMadeOnSeveralThreads) {
    constexpr int THREADS = 4;
    constexpr int OBJECTS_PER_THREAD = 20000;
    // Sized before the threads start; each one fills only its own inner list, so no lock is
    // needed.
    std::vector<std::vector<uint64_t>> ids(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&ids, t] {
            ids[t].reserve(OBJECTS_PER_THREAD);
            // Each object dies at once and its address may be reused, so an id must not derive
            // from the address.
            for (int i = 0; i < OBJECTS_PER_THREAD; ++i) ids[t].push_back(Object("asset").InstanceId());
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::vector<uint64_t> all;
    for (const auto& list : ids) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    // Sorting puts equal ids side by side, so one pass over neighbours finds a duplicate among all
    // 80000.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "two objects share an id";
}
