/*
 * Checks the calendar at the places where it can slip: leap years by century, text that looks like
 * a date but is none, and day counts across month and year ends. Most counts are compared as
 * differences, and converting there and back ties the two directions together.
 */
#include "data/calendar.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

TEST(Calendar, MonthLengthsAndLeapYears) {
    struct Case { int year, month, days; };
    // 1900 and 2000 tell the century rule from the 400-year one; months 0 and 13 must give 0
    // rather than read outside the table.
    for (const Case& c : {Case{2024, 2, 29}, Case{2023, 2, 28}, Case{1900, 2, 28}, Case{2000, 2, 29},
                          Case{2024, 1, 31}, Case{2024, 4, 30}, Case{2024, 12, 31}, Case{2024, 0, 0},
                          Case{2024, 13, 0}})
        EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(Calendar, DatesAsTextOnlyWhenTheyExist) {
    EXPECT_EQ(parseDate("20240229"), (Date{2024, 2, 29}));
    EXPECT_EQ(parseDate("00010101"), (Date{1, 1, 1}));
    // "2024-3-1" has the right length and fails on its hyphens; "00000101" is all digits and fails
    // on year 0.
    for (const char* bad : {"20230229", "20241301", "20240100", "20240431", "2024AB01", "2024031",
                            "202403011", "", "00000101", "2024-3-1"})
        EXPECT_FALSE(parseDate(bad)) << bad;
    EXPECT_EQ(dateText({2024, 3, 5}), "20240305");
    EXPECT_EQ(dateText({12, 1, 9}), "00120109");
}

TEST(Calendar, DayNumbersCountAcrossMonthsYearsAndLeapDays) {
    EXPECT_EQ(dayNumber("00010101"), 0);
    EXPECT_EQ(dayNumber("19700101"), 719162);
    // Two days, because 29 February lies between them; the same step in 2023 is one.
    EXPECT_EQ(dayNumber("20240301") - dayNumber("20240228"), 2);
    EXPECT_EQ(dayNumber("20230301") - dayNumber("20230228"), 1);
    EXPECT_EQ(dayNumber("20240101") - dayNumber("20231231"), 1);
    EXPECT_EQ(dayNumber("20230229"), -1);
    for (const char* text : {"00010101", "19000228", "20000229", "20231231", "20240229", "99991231"}) {
        // Each text must be a valid date, since the result is dereferenced unchecked.
        const Date d = *parseDate(text);
        EXPECT_EQ(dateOfDayNumber(dayNumber(d)), d) << text;
    }
    EXPECT_EQ(dateOfDayNumber(dayNumber(Date{2024, 2, 28}) + 1), (Date{2024, 2, 29}));
    EXPECT_EQ(dateOfDayNumber(dayNumber(Date{2024, 12, 31}) + 1), (Date{2025, 1, 1}));
}

} // namespace
} // namespace ludramek
