#include "data/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace ludramek {

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian calendar).
long daysFromCivil(long y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

std::string twoDigits(int a, int b, int c, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d", a % 100, b % 100, c % 100, d % 100);
    return buf;
}

const long kEpochOffset = -daysFromCivil(1, 1, 1);  // day number of 1970-01-01

} // namespace

std::string Clock::dateYYYYMMDD() const {
    DateTime t = now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year % 10000, t.month % 100, t.day % 100);
    return buf;
}

std::string Clock::dateYYMMDD() const { return dateYYYYMMDD().substr(2); }

std::string Clock::timeHHMMSSCC() const {
    DateTime t = now();
    return twoDigits(t.hour, t.minute, t.second, t.hundredth);
}

DateTime SystemClock::now() const {
    using namespace std::chrono;
    auto tp = system_clock::now();
    std::time_t secs = system_clock::to_time_t(tp);
    auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000;
    if (ms < 0) ms += 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    DateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second stays within the minute
    t.hundredth = int(ms / 10);
    return t;
}

void FixedClock::advanceSeconds(long seconds) {
    long days = daysFromCivil(t_.year, t_.month, t_.day);
    long secs = t_.hour * 3600L + t_.minute * 60L + t_.second + seconds;
    days += secs / 86400;
    secs %= 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    civilFromDays(days, t_.year, t_.month, t_.day);
    t_.hour = int(secs / 3600);
    t_.minute = int(secs / 60 % 60);
    t_.second = int(secs % 60);
}

std::string showDate(std::string_view d) {
    if (d.size() < 8) return std::string(d);
    std::string out;
    out.append(d.substr(6, 2)).append("/").append(d.substr(4, 2)).append("/").append(d.substr(0, 4));
    return out;
}

std::string showTime(std::string_view t) {
    if (t.size() < 6) return std::string(t);
    std::string out;
    out.append(t.substr(0, 2)).append(":").append(t.substr(2, 2)).append(":").append(t.substr(4, 2));
    return out;
}

long dayNumber(std::string_view d) {
    if (d.size() != 8) return -1;
    for (char c : d)
        if (c < '0' || c > '9') return -1;
    auto num = [&](size_t pos, size_t len) {
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (d[i] - '0');
        return v;
    };
    int y = num(0, 4), m = num(4, 2), day = num(6, 2);
    if (y < 1 || m < 1 || m > 12 || day < 1 || day > daysInMonth(y, m)) return -1;
    return daysFromCivil(y, m, day) + kEpochOffset;
}

} // namespace ludramek
