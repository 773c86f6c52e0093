/*
 * Makes lock marks from a random generator kept for each thread, seeded once from the random
 * device and the clock, so that callers need no lock.
 */
#include "data/taking_mark.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace ludramek {

std::string newTakingMark() {
    static thread_local std::mt19937_64 numbers{std::random_device{}() ^
                                                std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())};
    // Sixteen digits and the closing NUL.
    char mark[17];
    std::snprintf(mark, sizeof mark, "%016llx", static_cast<unsigned long long>(numbers()));
    return mark;
}

} // namespace ludramek
