/*
 * Checks each carry of the time step and the search for a free key.
 */
#include "forms/tableops/time_keys.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

TEST(TimeKeys, TheNextHundredthCarriesIntoSecondsMinutesHoursAndTheDay) {
    const std::pair<long long, long long> cases[] = {
        {12000000, 12000001}, {12000099, 12000100}, {12005999, 12010000},
        {12595999, 13000000}, {23595999, 0},
    };
    for (const auto& [t, next] : cases) EXPECT_EQ(nextHundredth(t), next) << t;
}

TEST(TimeKeys, ATakenKeyMovesOnToTheFirstFreeOne) {
    // The calls share this set: the first takes 12000002, so the second must pass four keys to
    // reach 12000004. Three additions bring the size to six.
    std::set<long long> taken{12000000, 12000001, 12000003};
    EXPECT_EQ(freeTimeKey(12000000, taken), 12000002);
    EXPECT_EQ(freeTimeKey(12000000, taken), 12000004);
    EXPECT_EQ(freeTimeKey(9000000, taken), 9000000);
    EXPECT_EQ(taken.size(), 6u);
}

} // namespace
} // namespace ludramek
