/*
 * Tests moveWholeOrder() on the fixture's store: what lands on the destination, what stays
 * untouched after a refusal or a failed write, and two moves at the same time. TwoTables sets up
 * an origin with an order and a free destination, destinationOrder() gives the destination an
 * order for the merge cases, and move() runs on the runtime it is handed, so a failing one can
 * take the place of the fixture's own. Failure tests compare a snapshot taken just before the move
 * with one taken after it. The last test uses the plain Fixture with two origins and a second
 * store on the same folder.
 */
#include "forms/tableops/order_move.h"
#include "app/headless.h"
#include "data/layouts/bloqueo.h"
#include "forms/testing/tableops.h"
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace ludramek {
namespace {

using namespace tabletest;
using testing::Fixture;
using V = std::vector<std::string>;

// Origin 10 (two lines, one a side dish of the other); destination 20 with
// an order of three lines, one of them written in the same hundredth as the
// origin's main line.
struct TwoTables : Fixture {
    Record dest;
    explicit TwoTables(const std::function<void(Record&)>& destSwitches = {}) {
        loggedIn(session);
        addTable(*store, "10");
        dest = addTable(*store, "20", destSwitches);
        addHeader(*store, "10", "V123", 7);
        // Per line: table, time key, number, product, quantity in thousandths, price in cents, VAT
        // rate in hundredths and the time key of the main line. AGUA is given after CAFE but has
        // the earlier time, so reading in key order brings it first.
        addLines(*store, {{"10", 10000000, 2, "CAFE", 1000, 1001, 1600},
                          {"10", 9000000, 1, "AGUA", 2000, 300, 0},
                          {"10", 10000001, 3, "AZUCAR", 1000, 0, 0, 10000000}});
    }
    void destinationOrder() {
        addHeader(*store, "20", "", 3);
        addLines(*store, {{"20", 8000000, 1, "PAN", 1000, 500},
                          {"20", 10000000, 2, "JUGO", 1000, 400},
                          {"20", 11000000, 3, "TE", 1000, 100}});
    }
    OrderMoveResult move(Runtime& r) { return moveWholeOrder(r, {.origin = padRight("10", 20), .destination = dest}); }
};

TEST(WholeOrderMove, AnOrderMovesToAFreeTableWithItsHeaderAndTotalsAtTheDestination) {
    TwoTables f;
    const auto result = f.move(f.rt);
    ASSERT_TRUE(result.moved) << result.message;
    EXPECT_EQ(linesOf(f, "10"), V{});
    EXPECT_EQ(f.read(T::def, padRight("10", 20)), std::nullopt);
    // Numbered in time order; the side dish still points at its main line.
    EXPECT_EQ(linesOf(f, "20"), (V{"1 AGUA 2.000 3.00 6.00 09000000", "2 CAFE 1.000 10.01 10.01 10000000",
                                   "3 AZUCAR 1.000 0.00 0.00 10000001"}));
    const auto h = f.read(T::def, padRight("20", 20));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->trimmed(T::RIF_CLIENTE), "V123");
    EXPECT_EQ(h->num(T::NUMERO_PEDIDO).toInt(), 7);
    // 10,01 taxable and 6,00 exempt, service 10 % of 16,01, VAT 16 % of 10,01.
    EXPECT_EQ(totalsOf(f, "20"), "16.01 10.01 6.00 1.60 1.60 19.21");
}

TEST(WholeOrderMove, MergedLinesFollowTheDestinationsOwnAndAClashingTimeTakesTheNextHundredth) {
    TwoTables f;
    f.destinationOrder();
    ASSERT_TRUE(f.move(f.rt).moved);
    const auto azucar = f.all(R::def);
    EXPECT_EQ(linesOf(f, "20"),
              (V{"1 PAN 1.000 5.00 5.00 08000000", "2 JUGO 1.000 4.00 4.00 10000000", "3 TE 1.000 1.00 1.00 11000000",
                 "4 AGUA 2.000 3.00 6.00 09000000", "5 CAFE 1.000 10.01 10.01 10000001",
                 "6 AZUCAR 1.000 0.00 0.00 10000002"}));
    // AZUCAR pointed at CAFE's old key 10000000, which at the destination belongs to JUGO; without
    // the translated reference it would hang on the wrong line.
    for (const Record& r : azucar) {
        if (r.trimmed(R::PRODUCTO) == "AZUCAR") {
            EXPECT_EQ(r.text(R::HORA_PRINCIPAL), "10000001");
        }
    }
    // The origin's header replaced the destination's; totals from all six lines.
    EXPECT_EQ(f.read(T::def, padRight("20", 20))->num(T::NUMERO_PEDIDO).toInt(), 7);
    // Taxable 20,01 is 10,01 of CAFE plus 5,00, 4,00 and 1,00 of the destination's own lines;
    // AGUA's 6,00 is exempt. Service is 10 % of 26,01, so 2,60, VAT is 16 % of 20,01, so 3,20, and
    // the sum is 31,81.
    EXPECT_EQ(totalsOf(f, "20"), "26.01 20.01 6.00 2.60 3.20 31.81");
}

TEST(WholeOrderMove, TheDestinationsDiscountOrSymbolicPriceReachesTheMovedLines) {
    struct Case {
        const char* what;
        std::function<void(Record&)> switches;
        V lines;   // "product price price-with-VAT subtotal"
    };
    // CAFE costs 10,01: 12,34 % off leaves 8,7747, cut to 8,77. AZUCAR has price 0, so a discount
    // leaves it at 0, while the symbolic price raises even that line to 0,01.
    const std::vector<Case> cases = {
        {"discount 12,34 %", [](Record& m) { m.setNum(M::DESCUENTO, Decimal(1234, 2)); },
         {"AGUA 2.62 2.62 5.24", "CAFE 8.77 10.17 8.77", "AZUCAR 0.00 0.00 0.00"}},
        {"symbolic price, also with a discount",
         [](Record& m) {
             m.setNum(M::DESCUENTO, Decimal(1234, 2));
             m.setNum(M::PRECIO_SIMBOLICO, 1);
         },
         {"AGUA 0.01 0.01 0.02", "CAFE 0.01 0.01 0.01", "AZUCAR 0.01 0.01 0.01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoTables f(c.switches);
        ASSERT_TRUE(f.move(f.rt).moved);
        V got;
        for (const Record& r : f.all(R::def))
            got.push_back(std::string(r.trimmed(R::PRODUCTO)) + " " + r.num(R::PRECIO).toString() + " " +
                          r.num(R::PRECIO_IVA).toString() + " " + r.num(R::SUBTOTAL).toString());
        EXPECT_EQ(got, c.lines);
    }
}

TEST(WholeOrderMove, AFailureAtAnyWriteLeavesBothTablesAsTheyWere) {
    const std::vector<const FileDef*> files = {&T::def, &R::def, &layout::CONSECUTIVOS::def};
    for (bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "into an order" : "to a free table");
        int failures = 0;
        // Lets the n-th change fail, for n = 1, 2 and so on, each time on new tables. Once n is
        // larger than the number of changes the move makes, nothing fails, the move must succeed
        // and the loop ends.
        for (int n = 1;; ++n) {
            TwoTables f;
            if (merge) f.destinationOrder();
            const auto before = snapshot(f, files);
            FailingRuntime failing(f);
            failing.store.failChange(n);
            const auto result = f.move(failing.rt);
            if (failing.store.changes() < n) {
                EXPECT_TRUE(result.moved);
                break;
            }
            ++failures;
            EXPECT_FALSE(result.moved) << "write " << n;
            EXPECT_FALSE(result.message.empty());
            EXPECT_EQ(snapshot(f, files), before) << "write " << n << " in " << failing.store.failedFile();
        }
        // Three deletions, three line writes, the header written and the origin's header deleted
        // already make eight changes before the recomputation; the floor of 6 keeps the test from
        // passing when the failures do not happen.
        EXPECT_GE(failures, 6);
    }
    // A commit the database refuses.
    TwoTables f;
    const auto before = snapshot(f, files);
    FailingRuntime failing(f);
    // Here the writes succeed and the commit itself fails, so the move must report it and the unit
    // must undo everything.
    failing.store.failCommit();
    EXPECT_FALSE(f.move(failing.rt).moved);
    EXPECT_EQ(snapshot(f, files), before);
}

TEST(WholeOrderMove, ADestinationHeldByAnotherWorkstationIsRefused) {
    TwoTables f;
    auto other = Store::openFolder(f.store->folder());
    ASSERT_TRUE(other->create(layout::BLOQUEO::def));
    auto lock = other->connect(layout::BLOQUEO::def);
    lock->open(OpenMode::InputOutput);
    Record rec(layout::BLOQUEO::def);
    rec.setText(layout::BLOQUEO::MESA, "20");
    // Written and then read through a file open for input and output, the record stays held by
    // this second store until lock->close().
    lock->write(rec);
    lock->read(rec);
    ASSERT_TRUE(lock->ok());
    const auto before = snapshot(f, {&T::def, &R::def});
    const auto result = f.move(f.rt);
    EXPECT_FALSE(result.moved);
    EXPECT_EQ(result.message, "Mesa bloqueada por otra estación!");
    EXPECT_EQ(snapshot(f, {&T::def, &R::def}), before);
    lock->close();
    EXPECT_TRUE(f.move(f.rt).moved);
}

TEST(WholeOrderMove, AnOriginWithoutHeaderMovesNothing) {
    TwoTables f;
    Record h(T::def);
    h.setText(T::MESA, "10");
    auto file = f.store->connect(T::def);
    file->open(OpenMode::InputOutput);
    file->remove(h);
    file->close();
    // Taken after the header was deleted: the origin's lines are still there without it, and the
    // refused move must leave them so.
    const auto before = snapshot(f, {&T::def, &R::def});
    const auto result = f.move(f.rt);
    EXPECT_EQ(result.message, "Mesa origen no se encuentra!");
    EXPECT_EQ(snapshot(f, {&T::def, &R::def}), before);
}

} // namespace
} // namespace ludramek

namespace ludramek {
namespace {

// Two workstations move their tables' orders into table 20 at the same time
// (their lines written in the same hundredths): each move waits for the other
// or tries again, and table 20 ends with every line once, numbered 1 to 6.
TEST(WholeOrderMove, TwoWorkstationsMovingIntoOneTableLoseNoLine) {
    Fixture f;
    loggedIn(f.session);
    addTable(*f.store, "10");
    addTable(*f.store, "11");
    const Record dest = addTable(*f.store, "20");
    for (const char* t : {"10", "11"}) {
        addHeader(*f.store, t);
        addLines(*f.store, {{t, 9000000, 1, "A", 1000, 100}, {t, 9000001, 2, "B", 1000, 200},
                            {t, 9000002, 3, "C", 1000, 300}});
    }
    addCounters(*f.store);
    auto otherStore = Store::openFolder(f.store->folder());
    Session otherSession;
    loggedIn(otherSession);
    HeadlessHost otherHost;
    Runtime other(otherHost, *otherStore, otherSession, f.clock, f.paths, f.commands);

    // Each tries again while the other's move holds what it needs, for as
    // long as a busy machine makes that (a minute is a move that never ends).
    auto moveUntilDone = [&](Runtime& rt, const char* origin, std::string& last) {
        // A refusal is expected while the other move is under way, so any message leads to another
        // try; the last one is kept to explain a test that gives up.
        for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
             std::chrono::steady_clock::now() < giveUp;) {
            const OrderMoveResult r = moveWholeOrder(rt, {.origin = padRight(origin, 20), .destination = dest});
            last = r.message;
            if (r.moved) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    std::string lastA, lastB;
    bool movedA = false, movedB = false;
    std::thread a([&] { movedA = moveUntilDone(f.rt, "10", lastA); });
    std::thread b([&] { movedB = moveUntilDone(other, "11", lastB); });
    a.join();
    b.join();
    ASSERT_TRUE(movedA) << lastA;
    ASSERT_TRUE(movedB) << lastB;
    const auto lines = linesOf(f, "20");
    ASSERT_EQ(lines.size(), 6u);
    std::set<std::string> numbers, times;
    for (const Record& r : f.all(R::def)) {
        EXPECT_EQ(r.trimmed(R::MESA), "20");
        numbers.insert(std::string(r.text(R::RENGLON)));
        times.insert(std::string(r.text(R::HORA_RENGLON)));
    }
    EXPECT_EQ(numbers, (std::set<std::string>{"001", "002", "003", "004", "005", "006"}));
    // Both origins used 9000000 to 9000002. The first move keeps them on the free table, and the
    // lines of the second are moved on to 9000003, 9000004 and 9000005, one after the other.
    EXPECT_EQ(times.size(), 6u);
    // Each order is 1,00 + 2,00 + 3,00, so 12,00 in all, with service of 1,20 and VAT of 1,92; a
    // total from 6,00 would mean that one move recomputed without the other's lines.
    EXPECT_EQ(totalsOf(f, "20"), "12.00 12.00 0.00 1.20 1.92 15.12");
}

} // namespace
} // namespace ludramek
