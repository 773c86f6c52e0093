/*
 * Turns dates into counts of days and back, so that stepping or subtracting days is plain integer
 * arithmetic. Text passes parseDate, which lets only existing dates through, before it is counted;
 * a Date given directly is not checked, so the caller must hand over a valid one. The inner pair
 * counts from 1970-01-01, and kDayZero moves the start to 0001-01-01.
 */
#include "data/calendar.h"

#include <cstdio>

namespace ludramek {

namespace {

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
long daysFromCivil(long y, int m, int d) {
    // Years run from March here, so a leap day falls on the last day and shifts no other month;
    // January and February belong to the year before.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date civilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes the leap days out before dividing: day 1460 of an era, a 29 February, gives (1460 - 1)
    // / 365 = 3, where 1460 / 365 would already be year 4.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    Date out;
    out.day = int(doy - (153 * mp + 2) / 5 + 1);
    out.month = int(mp < 10 ? mp + 3 : mp - 9);
    out.year = int(yoe + era * 400 + (out.month <= 2));
    return out;
}

const long kDayZero = daysFromCivil(1, 1, 1);   // 0001-01-01 counted from 1970-01-01

} // namespace

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDate(const Date& d) {
    // A month outside 1..12 has 0 days, so no day fits it and the month needs no test of its own.
    return d.year >= 1 && d.year <= 9999 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

std::optional<Date> parseDate(std::string_view s) {
    if (s.size() != 8) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    auto num = [&](size_t pos, size_t len) {
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    const Date d{num(0, 4), num(4, 2), num(6, 2)};
    if (!isValidDate(d)) return std::nullopt;
    return d;
}

std::string dateText(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year % 10000, d.month % 100, d.day % 100);
    return buf;
}

long dayNumber(const Date& d) { return daysFromCivil(d.year, d.month, d.day) - kDayZero; }

Date dateOfDayNumber(long n) { return civilFromDays(n + kDayZero); }

long dayNumber(std::string_view yyyymmdd) {
    const auto d = parseDate(yyyymmdd);
    return d ? dayNumber(*d) : -1;
}

} // namespace ludramek
