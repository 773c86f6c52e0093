// Two workstations on neighbouring tables, on both stores: the moves of one
// (a table split by seat, a product moved, a whole order moved) walk the
// lines of their own tables only, so a line of the next table that the other
// holds is neither held nor a failure, and while the other adds lines to the
// next table one by one, as its order screen does, every move goes on.
#include "data/record_read.h"
#include "forms/common/station_of.h"
#include "forms/tableops/order_move.h"
#include "forms/tableops/seat_tables.h"
#include "forms/tableops/two_orders.h"
#include "forms/testing/tableops.h"
#include "sales/order_recompute.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ludramek {
namespace {

using namespace tabletest;
using store_testing::Backend;

constexpr int kRounds = 20;

std::string code(const std::string& table) { return padRight(table, 20); }

// S02 with an order of one line, S03 and S05 with a line of 50 units each,
// S04 with one line; this workstation (the fixture's) and another one on
// the same records.
struct Restaurant : testing::Fixture {
    explicit Restaurant(const std::string& server) : Fixture(server) {
        loggedIn(session);
        for (const char* t : {"S02", "S03", "S04", "S05"}) tables[t] = addTable(*store, t);
        addCounters(*store);
        for (const char* t : {"S02", "S03", "S04", "S05"}) addHeader(*store, t);
        addLines(*store, {{"S02", 8000000, 1, "PAN", 1000, 500},
                          {"S03", 9000000, 1, "CAFE", 50000, 1000},
                          {"S04", 9000000, 1, "JUGO", 1000, 400},
                          {"S05", 9000000, 1, "TE", 50000, 100}});
        other = Store::openFolder(store->folder());
    }
    TwoOrders orders(const std::string& origin, const std::string& destination) {
        return {.origin = code(origin), .destination = code(destination), .originTable = tables.at(origin),
                .waiter = "001"};
    }
    std::string move(const TwoOrders& o, MoveFrom from) {
        TwoViews views;
        return moveUnit(rt, o, from, 1, views);
    }
    // The units of `product` on every table's lines.
    Decimal units(const char* product) {
        Decimal sum(0, 3);
        for (const Record& r : all(R::def))
            if (r.trimmed(R::PRODUCTO) == product) sum += r.num(R::CANTIDAD);
        return sum;
    }

    std::map<std::string, Record> tables;
    std::unique_ptr<Store> other;
};

class NeighbourTables : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string why;
        const auto server = serverFor(GetParam(), why);
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        f = std::make_unique<Restaurant>(*server);
    }
    // The restaurant made again, as it was at first.
    void afresh() {
        std::string why;
        f.reset();
        f = std::make_unique<Restaurant>(*serverFor(GetParam(), why));
    }
    std::unique_ptr<Restaurant> f;
};

// The other workstation holds S04's line (a walk of its own, outside a
// unit): each move is made, and the line stays the other's, as it was.
TEST_P(NeighbourTables, ALineOfTheNextTableHeldElsewhereIsNeitherHeldNorAFailure) {
    struct Case {
        const char* name;
        std::function<std::string(Restaurant&)> move;   // "" when made
    };
    const Case cases[] = {
        {"S03 split by seat", [](Restaurant& r) { return r.move(r.orders("S03", seatCode("S03", 1)), MoveFrom::Origin); }},
        {"a product of S05 moved to S03", [](Restaurant& r) { return r.move(r.orders("S05", "S03"), MoveFrom::Origin); }},
        {"S02's order moved whole to S03",
         [](Restaurant& r) {
             const OrderMoveResult moved =
                 moveWholeOrder(r.rt, {.origin = code("S02"), .destination = r.tables.at("S03"), .waiter = "001"});
             return moved.moved ? std::string() : moved.message;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        afresh();
        auto held = f->other->connect(R::def);
        held->open(OpenMode::InputOutput);
        Record line = lineRecord({"S04", 9000000, 1, "JUGO", 1000, 400});
        held->read(line);
        ASSERT_EQ(held->status(), "00");
        EXPECT_EQ(c.move(*f), "");
        EXPECT_TRUE(held->stillHolds(line));
        EXPECT_EQ(linesOf(*f, "S04"), (std::vector<std::string>{"1 JUGO 1.000 4.00 4.00 09000000"}));
    }
}

// The other workstation adds lines to S04 one by one, each in a unit of
// work with the order's recomputation, as its order screen does, until this
// one has split S03 by seat and put the line back, and moved a product of
// S05 to S03, round after round.
TEST_P(NeighbourTables, MovesGoOnWhileTheNextTableGetsLinesOneByOne) {
    std::atomic<bool> stop = false;
    std::mutex m;
    std::condition_variable cv;
    int added = 0;
    std::vector<std::string> theirFailures;
    std::jthread other([&] {
        Store& store = *f->other;
        const Record& table = f->tables.at("S04");
        for (long long n = 1; !stop; ++n) {
            auto [work, failure] = beginWork(store);
            if (!work) {
                theirFailures.push_back(failure);
                break;
            }
            put(store, lineRecord({"S04", 10000000 + n, 900, "AGUA", 1000, 300}));
            const OrderRecomputation r = recomputeOrder(store, stationOf(f->session, table, code("S04")), f->clock,
                                                        {.vatRates = f->session.regIvaPar,
                                                         .waiter = "001",
                                                         .headerArea = Record(T::def)},
                                                        work.get());
            std::lock_guard<std::mutex> lock(m);
            if (!r.ok()) theirFailures.push_back(r.messages.front());
            ++added;
            cv.notify_all();
        }
    });
    {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::minutes(1), [&] { return added > 0; }));
    }
    const TwoOrders bySeat = f->orders("S03", seatCode("S03", 1)), product = f->orders("S05", "S03");
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(f->move(bySeat, MoveFrom::Origin), "");
        EXPECT_EQ(f->move(bySeat, MoveFrom::Destination), "");
        EXPECT_EQ(f->move(product, MoveFrom::Origin), "");
    }
    stop = true;
    other.join();
    EXPECT_TRUE(theirFailures.empty()) << theirFailures.front();
    EXPECT_EQ(f->units("CAFE").toString(), "50.000");
    EXPECT_EQ(f->units("TE").toString(), "50.000");
    EXPECT_EQ(f->units("AGUA").toString(), Decimal(1000LL * added, 3).toString());
}

INSTANTIATE_TEST_SUITE_P(Stores, NeighbourTables, ::testing::Values(Backend::Embedded, Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
