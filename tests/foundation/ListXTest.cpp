// List helpers: seeded picks and shuffles repeat for a seed, shuffle bags never repeat
// inside one bag, and empty lists refuse random picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ListX.h"

using VelmoraTools::ListX;

TEST(ListXTest, SeededShuffleIsAPermutationThatRepeatsForTheSameSeed) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> b = a;
    ListX::Shuffle(a, 7);
    ListX::Shuffle(b, 7);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> other{1, 2, 3, 4, 5, 6, 7, 8};
    // A neighbouring seed has to give another order, or a shuffle that ignored its seed would pass
    // the checks above.
    ListX::Shuffle(other, 8);
    EXPECT_NE(a, other);
}

TEST(ListXTest, ShuffleRandomItemWalksOneBagPerCountOfSeeds) {
    const std::vector<std::string> items{"a", "b", "c", "d"};
    std::vector<std::string> firstBag;
    std::vector<std::string> secondBag;
    // With four items, seeds 0 to 3 draw from one bag and 4 to 7 from the next, so each run of
    // four must show all the items.
    for (int seed = 0; seed < 4; ++seed) firstBag.push_back(ListX::ShuffleRandomItem(items, seed));
    for (int seed = 4; seed < 8; ++seed) secondBag.push_back(ListX::ShuffleRandomItem(items, seed));
    EXPECT_EQ(std::set<std::string>(firstBag.begin(), firstBag.end()).size(), 4u);
    EXPECT_EQ(std::set<std::string>(secondBag.begin(), secondBag.end()).size(), 4u);
    // Both bags hold the same four items, so this compares their order: a new bag is shuffled
    // anew.
    EXPECT_NE(firstBag, secondBag);
    // A counter below zero keeps drawing from bags instead of indexing outside the list.
    std::set<std::string> negativeBag;
    // Seeds -4 to -1 must share one bag. Plain division truncates toward zero and would put -4 in
    // bag -1 but -3 to -1 in bag 0.
    for (int seed = -4; seed < 0; ++seed) negativeBag.insert(ListX::ShuffleRandomItem(items, seed));
    EXPECT_EQ(negativeBag.size(), 4u);
}

TEST(ListXTest, SeededRandomIndexRepeatsAndStaysInRange) {
    const std::vector<int> items{10, 20, 30, 40, 50};
    for (int seed = 0; seed < 50; ++seed) {
        const int index = ListX::RandomIndex(items, seed);
        EXPECT_EQ(index, ListX::RandomIndex(items, seed));
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 5);
    }
}

TEST(ListXTest, EmptyListsRefuseRandomPicksWithTheListMessage) {
    const std::vector<int> empty;
    // The unary plus turns each lambda into a plain function pointer, giving the three one type
    // that the braced list can deduce.
    for (auto pick : {+[](const std::vector<int>& l) { (void)ListX::RandomIndex(l); },
                      +[](const std::vector<int>& l) { (void)ListX::RandomItem(l, 3); },
                      +[](const std::vector<int>& l) { (void)ListX::ShuffleRandomItem(l, 0); }}) {
        try {
            pick(empty);
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Can't get a random item from an empty list !");
        }
    }
}

TEST(ListXTest, AddAndRemoveIfContainsCheckOneItemAtATime) {
    std::vector<int> list{1, 2};
    // The second 3 is checked against the list that already took the first, so it is added once.
    ListX::AddIfNotContains(list, std::vector<int>{2, 3, 3, 4});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
    list.push_back(2);
    // One match goes per listed item: {1, 2, 3, 4, 2} loses its first 2 and keeps the last, and
    // the absent 9 changes nothing.
    ListX::RemoveIfContains(list, std::vector<int>{2, 9});
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4, 2}));
}
