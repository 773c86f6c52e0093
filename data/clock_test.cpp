/*
 * Checks the clock's texts against a fixed moment, then moves that clock over day, month and year
 * ends in both directions. The system clock has no known answer, so only the validity of its date
 * and the upper limits of its hour and hundredth are tested.
 */
#include "data/clock.h"

#include <gtest/gtest.h>

using namespace ludramek;

TEST(Clock, FormatsDateAndTime) {
    FixedClock clock({2024, 3, 5, 13, 45, 22, 7});
    EXPECT_EQ(clock.dateYYYYMMDD(), "20240305");
    EXPECT_EQ(clock.dateYYMMDD(), "240305");
    EXPECT_EQ(clock.timeHHMMSSCC(), "13452207");
    EXPECT_EQ(showDate("20240305"), "05/03/2024");
    EXPECT_EQ(showDate("20241231", '-'), "31-12-2024");
    EXPECT_EQ(showDate("202412"), "202412");
    EXPECT_EQ(showTime("13452207"), "13:45:22");
    EXPECT_EQ(showTime("13452207", TimeForm::HoursMinutes), "13:45");
    EXPECT_EQ(showTime("134"), "134");
    EXPECT_EQ(showTime("", TimeForm::HoursMinutes), "");
}

TEST(Clock, AdvancingCarriesIntoTheDate) {
    struct Case { DateTime from; long seconds; const char* date; const char* time; };
    // The hundredths must survive the move (50 stays 50). In the last case 40 days from 5 March
    // lead to 14 April, and 90 seconds turn 10:00:00 into 10:01:30.
    const Case cases[] = {
        {{2024, 2, 28, 23, 59, 59, 50}, 1, "20240229", "00000050"},
        {{2023, 2, 28, 23, 59, 59, 0}, 1, "20230301", "00000000"},
        {{2023, 12, 31, 23, 0, 0, 0}, 3600, "20240101", "00000000"},
        {{2024, 3, 1, 0, 0, 0, 0}, -1, "20240229", "23595900"},
        {{2024, 3, 5, 10, 0, 0, 0}, 40L * 86400 + 90, "20240414", "10013000"},
    };
    for (const Case& c : cases) {
        FixedClock clock(c.from);
        clock.advanceSeconds(c.seconds);
        EXPECT_EQ(clock.dateYYYYMMDD(), c.date);
        EXPECT_EQ(clock.timeHHMMSSCC(), c.time);
    }
}

TEST(Clock, SystemClockGivesAValidLocalTime) {
    SystemClock clock;
    // dayNumber gives -1 for text that is no date, so 0 or more proves the date exists.
    EXPECT_GE(dayNumber(clock.dateYYYYMMDD()), 0);
    DateTime t = clock.now();
    EXPECT_LT(t.hour, 24);
    EXPECT_LT(t.hundredth, 100);
}
