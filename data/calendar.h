// The calendar every date of the system follows (the Gregorian one, also
// before its adoption): month lengths, valid dates, dates kept as "YYYYMMDD"
// text, and day numbers for counting days.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

struct Date {
    int year = 1, month = 1, day = 1;
    friend bool operator==(const Date&, const Date&) = default;
};

bool isLeapYear(int year);
// Days of `month` (1..12) in `year`; 0 for a month outside 1..12.
int daysInMonth(int year, int month);
// Years 1..9999, months 1..12, days within their month.
bool isValidDate(const Date& d);

// "YYYYMMDD" of a valid date; nullopt for anything else (not 8 digits, a
// 30 February ...).
std::optional<Date> parseDate(std::string_view yyyymmdd);
// "YYYYMMDD" (years cut to four digits).
std::string dateText(const Date& d);

// Days since 0001-01-01 (day 0) of a valid date; dates count on across
// months and years: dateOfDayNumber(dayNumber(d) + 1) is the day after d.
long dayNumber(const Date& d);
Date dateOfDayNumber(long n);
// Days since 0001-01-01 of a valid "YYYYMMDD", or -1.
long dayNumber(std::string_view yyyymmdd);

} // namespace ludramek
