// A kitchen printer's send lock on a server: it belongs to its database.
#include "printing/kitchen/printer_send_lock.h"

#include "data/testing/pg_server.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ludramek {
namespace {

using namespace store_testing;
using namespace std::chrono_literals;

// Two restaurants whose records are two databases of one server send to
// their printer 02 at once: neither waits for the other, and a second
// workstation of the first still waits for the first.
TEST(PrinterSendLockOnAServer, OnePrinterCodeIsTakenInEachDatabaseAtOnce) {
    std::string why;
    const auto first = test_support::freshServerDatabase(why);
    const auto second = first ? test_support::freshServerDatabase(why) : std::nullopt;
    if (!second) GTEST_SKIP() << "no two databases on a PostgreSQL server for the tests: " << why;
    TempFolder one, other, two;
    ASSERT_TRUE(writeStoreSetting(one.path, {StoreSetting::Backend::Server, *first}));
    ASSERT_TRUE(writeStoreSetting(other.path, {StoreSetting::Backend::Server, *first}));
    ASSERT_TRUE(writeStoreSetting(two.path, {StoreSetting::Backend::Server, *second}));
    auto storeOne = Store::createFolder(one.path);
    auto storeTwo = Store::createFolder(two.path);
    auto otherOfOne = Store::openFolder(other.path);
    // Each restaurant has sent to its printer 02 before.
    for (Store* store : {storeOne.get(), storeTwo.get()}) ASSERT_NE(kitchen::PrinterSendLock::take(*store, 2), nullptr);
    const auto held = kitchen::PrinterSendLock::take(*storeOne, 2);
    ASSERT_NE(held, nullptr);

    ReadResult met;
    EXPECT_NE(kitchen::PrinterSendLock::take(*storeTwo, 2, &met, {.patience = 0ms}), nullptr) << met.problem();
    EXPECT_EQ(kitchen::PrinterSendLock::take(*otherOfOne, 2, &met, {.patience = 0ms}), nullptr);
    EXPECT_EQ(met.outcome, ReadOutcome::Locked);
}

} // namespace
} // namespace ludramek
