// A kitchen printer's send lock on a server: it belongs to its database, and a
// lock not taken is told by its own cause.
#include "printing/kitchen/printer_send_lock.h"

#include "data/record_read.h"
#include "data/testing/failing_store.h"
#include "data/testing/forwarding_store.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"
#include "data/testing/two_databases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <latch>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ludramek {
namespace {

using namespace store_testing;
using namespace std::chrono_literals;

// Two restaurants whose records are two databases of one server send to
// their printer 02 at once: neither waits for the other, and a second
// workstation of the first still waits for the first.
TEST(PrinterSendLockOnAServer, OnePrinterCodeIsTakenInEachDatabaseAtOnce) {
    std::string why;
    TwoDatabases dbs(why);
    if (!dbs.made()) GTEST_SKIP() << "no two databases on a PostgreSQL server for the tests: " << why;
    Store* storeOne = dbs.one.get();
    Store* storeTwo = dbs.two.get();
    Store* otherOfOne = dbs.otherOfOne.get();
    // Each restaurant has sent to its printer 02 before.
    for (Store* store : {storeOne, storeTwo}) ASSERT_NE(kitchen::PrinterSendLock::take(*store, 2), nullptr);
    const auto held = kitchen::PrinterSendLock::take(*storeOne, 2);
    ASSERT_NE(held, nullptr);

    ReadResult met;
    EXPECT_NE(kitchen::PrinterSendLock::take(*storeTwo, 2, &met, {.patience = 0ms}), nullptr) << met.problem();
    EXPECT_EQ(kitchen::PrinterSendLock::take(*otherOfOne, 2, &met, {.patience = 0ms}), nullptr);
    EXPECT_EQ(met.outcome, ReadOutcome::Locked);
}

// The installation's first kitchen send, from two workstations at once,
// round after round (the send-lock file dropped before each, as a fresh
// database has none): the file is made once, and each workstation takes
// the printer in turn, neither told a failure.
TEST(PrinterSendLockOnAServer, TwoWorkstationsFirstSendAtOnceBothTakeThePrinter) {
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    TempFolder one, two;
    ASSERT_TRUE(writeStoreSetting(one.path, {StoreSetting::Backend::Server, *server}));
    ASSERT_TRUE(writeStoreSetting(two.path, {StoreSetting::Backend::Server, *server}));
    (void)Store::createFolder(one.path);
    constexpr int kRounds = 20;
    std::vector<std::string> told;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(Store::openFolder(one.path)->drop("BLOQUEO-COMANDAS"));
        // Two workstations starting up, with nothing known of the file.
        std::unique_ptr<Store> stores[] = {Store::openFolder(one.path), Store::openFolder(two.path)};
        std::latch start(2);
        std::mutex m;
        const auto send = [&](Store& store) {
            start.arrive_and_wait();
            ReadResult met;
            if (kitchen::PrinterSendLock::take(store, 2, &met)) return;
            std::lock_guard<std::mutex> hold(m);
            told.push_back("round " + std::to_string(round) + ": " + failedReadMessage(met));
        };
        std::thread a(send, std::ref(*stores[0])), b(send, std::ref(*stores[1]));
        a.join();
        b.join();
    }
    EXPECT_EQ(told, std::vector<std::string>{});
}

// A workstation's data session, which keeps it present for printer 02's
// send lock, goes away from it while the server keeps that session on:
// while it prints, or right as the statement that says it is present is
// sent, before its answer comes (a taking's first change, the record's
// mark, follows the hold and its presence). Every taking after it takes
// the printer or is told as the lost connection it is, at once, never as a
// printer another workstation holds; after the first road it is told so.
TEST(PrinterSendLockOnAServer, ALostConnectionThatStaysPresentIsToldAsLost) {
    for (const bool atThePresence : {false, true}) {
        SCOPED_TRACE(atThePresence ? "lost as its presence is sent" : "lost while it prints");
        std::string why;
        const auto server = test_support::freshServerStore(why);
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        TempFolder folder;
        ASSERT_TRUE(writeStoreSetting(folder.path, {StoreSetting::Backend::Server, *server}));
        (void)Store::createFolder(folder.path);
        test_support::DataSessionCut workstation(folder.path);
        FailingStore cutting(workstation.store());
        bool cut = false;
        ASSERT_NE(kitchen::PrinterSendLock::take(workstation.store(), 2), nullptr);   // the printer's record made
        if (atThePresence) cutting.beforeChangeTo("BLOQUEO-COMANDAS", [&] { cut = workstation.cut(); });
        for (int taking = 1; taking <= 3; ++taking) {
            SCOPED_TRACE("taking " + std::to_string(taking));
            const bool afterTheCut = cut;
            ReadResult met;
            const auto printing = kitchen::PrinterSendLock::take(cutting, 2, &met, {.patience = 0ms});
            if (!printing) {
                EXPECT_EQ(failedReadMessage(met),
                          "Problemas con BLOQUEO-COMANDAS: sin conexión con el servidor de datos! No se cambió nada.");
            }
            if (!atThePresence && afterTheCut) {
                EXPECT_EQ(printing, nullptr);
            }
            if (!cut) {
                ASSERT_NE(printing, nullptr);
                cut = workstation.cut();
            }
        }
        EXPECT_TRUE(cut);
    }
}

// The installation's first send, whose make of the send-lock file meets a
// server that went away and came back by the next step: told as the lost
// connection, naming the file.
TEST(PrinterSendLockOnAServer, AConnectionLostAtTheFilesMakeIsToldAsLost) {
    std::string why;
    const auto outage = test_support::ServerOutage::prepare(why);
    if (!outage) GTEST_SKIP() << "no server to take away: " << why;
    TempFolder folder;
    ASSERT_TRUE(writeStoreSetting(folder.path, {StoreSetting::Backend::Server, outage->conninfo()}));
    auto store = Store::createFolder(folder.path);
    struct LostAtTheMake : ForwardingStore {
        LostAtTheMake(Store& inner, test_support::ServerOutage& outage) : ForwardingStore(inner), outage(outage) {}
        std::optional<StoreFault> createIfMissing(const FileDef& def) override {
            outage.away();
            const std::optional<StoreFault> met = inner_.createIfMissing(def);
            outage.back();
            return met;
        }
        test_support::ServerOutage& outage;
    } losing(*store, *outage);
    ReadResult met;
    EXPECT_EQ(kitchen::PrinterSendLock::take(losing, 2, &met), nullptr);
    EXPECT_EQ(failedReadMessage(met), "Problemas con BLOQUEO-COMANDAS: sin conexión con el servidor de datos! No se cambió nada.");
}

} // namespace
} // namespace ludramek
