// A read made before a hold was taken is served only when no transaction
// but the take's own ended between the two snapshots.
#include "data/pg_lock_sql.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ludramek::pg_store {
namespace {

// A snapshot as the server sends it in binary (xmin is 1: it plays no part).
std::string snapshot(std::uint64_t xmax, const std::vector<std::uint64_t>& running = {}) {
    std::string out;
    const auto put = [&](std::uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xff);
    };
    put(running.size(), 4);
    put(1, 8);
    put(xmax, 8);
    for (std::uint64_t x : running) put(x, 8);
    return out;
}

TEST(OnlyOwnEndedBetween, AcceptsTheTakesOwnTransactionAloneAndNothingElse) {
    const struct {
        const char* why;
        std::string before, after, own;
        bool served;
    } cases[] = {
        {"the same snapshot", snapshot(100, {90}), snapshot(100, {90}), "", true},
        {"the take's own transaction ended", snapshot(100, {90}), snapshot(101, {90}), "100", true},
        {"the take's own, others begun and running", snapshot(100), snapshot(103, {100, 102}), "101", true},
        {"another began and ended", snapshot(100), snapshot(102), "100", false},
        {"no transaction of the take's own", snapshot(100), snapshot(101), "", false},
        {"one running before ended", snapshot(100, {90}), snapshot(101), "100", false},
        {"one running before ended, no new one", snapshot(100, {90}), snapshot(100), "", false},
        {"a take's own that is not a number", snapshot(100), snapshot(101), "x", false},
        {"a damaged snapshot", "\x01", snapshot(101), "100", false},
        {"too many begun to tell", snapshot(100), snapshot(100 + 5000, {}), "100", false},
        {"a snapshot older than the read", snapshot(101), snapshot(100), "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(onlyOwnEndedBetween(c.before, c.after, c.own), c.served) << c.why;
}

} // namespace
} // namespace ludramek::pg_store
