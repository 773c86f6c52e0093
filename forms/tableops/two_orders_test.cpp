#include "forms/tableops/two_orders.h"
#include "data/layouts/consecutivos.h"
#include "forms/tableops/tableops_test_support.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace tabletest;
using testing::Fixture;
using V = std::vector<std::string>;
namespace E = layout::EMPRESAS;

struct Orders : Fixture {
    TwoOrders o;
    TwoViews views;
    explicit Orders(const std::function<void(Record&)>& destSwitches = {}) {
        loggedIn(session);
        o.origin = padRight("10", 20);
        o.destination = padRight("20", 20);
        o.originTable = addTable(*store, "10");
        o.destinationTable = addTable(*store, "20", destSwitches);
        addHeader(*store, "10", "V555");
        addCounters(*store);
    }
    std::string move(MoveFrom from, int picked, Runtime* r = nullptr) {
        return moveUnit(r ? *r : rt, o, from, picked, views);
    }
};

TEST(UnitMove, OneUnitOrTheWholeLineByQuantityAndCompanyOption) {
    struct Case {
        int option;            // EMPRESAS.OPCION-DIVIDIR
        long long quantity;    // thousandths, at price 12,34 (weighed: 10,01)
        V origin, destination;
    };
    const std::vector<Case> cases = {
        {0, 3000, {"1 A 2.000 12.34 24.68 09000000"}, {"1 A 1.000 12.34 12.34 12000000"}},
        {0, 1000, {}, {"1 A 1.000 12.34 12.34 12000000"}},
        {1, 3000, {}, {"1 A 3.000 12.34 37.02 12000000"}},
        {0, 755, {}, {"1 A 0.755 10.01 7.55 12000000"}},
        {0, 2500, {}, {"1 A 2.500 10.01 25.02 12000000"}},
        {0, 0, {"1 A 0.000 12.34 0.00 09000000"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + std::to_string(c.quantity));
        Orders f;
        f.session.regEmpPar.setNum(E::OPCION_DIVIDIR, c.option);
        const long long price = c.quantity % 1000 ? 1001 : 1234;
        addLines(*f.store, {{"10", 9000000, 1, "A", c.quantity, price}});
        EXPECT_EQ(f.move(MoveFrom::Origin, 1), "");
        EXPECT_EQ(linesOf(f, "10"), c.origin);
        EXPECT_EQ(linesOf(f, "20"), c.destination);
    }
}

TEST(UnitMove, UnitsBecomeSeparateLastLinesWithTheirKitchenFlagsAndFreeTimes) {
    Orders f;
    addLines(*f.store, {{"10", 9000000, 1, "A", 2000, 100, 1600, 0, 1}, {"10", 9000001, 2, "B", 1000, 200}});
    addLines(*f.store, {{"20", 8000000, 1, "C", 1000, 300}});
    EXPECT_EQ(f.move(MoveFrom::Origin, 1), "");
    EXPECT_EQ(f.move(MoveFrom::Origin, 1), "");   // the clock has not moved on
    EXPECT_EQ(linesOf(f, "10"), V{"1 B 1.000 2.00 2.00 09000001"});
    EXPECT_EQ(linesOf(f, "20"), (V{"1 C 1.000 3.00 3.00 08000000", "2 A 1.000 1.00 1.00 12000000",
                                   "3 A 1.000 1.00 1.00 12000001"}));
    for (const Record& r : f.all(R::def))
        EXPECT_EQ(r.num(R::COMANDA_1_IMPRESA).toInt(), r.trimmed(R::PRODUCTO) == "A" ? 1 : 0);
    // And back: a new last line of the origin.
    EXPECT_EQ(f.move(MoveFrom::Destination, 3), "");
    EXPECT_EQ(linesOf(f, "10"), (V{"1 B 1.000 2.00 2.00 09000001", "2 A 1.000 1.00 1.00 12000000"}));
    EXPECT_EQ(f.views.origin.listing.rows.size(), 2u);
    EXPECT_EQ(f.views.destination.listing.rows.size(), 2u);
    // A line no longer there.
    EXPECT_EQ(f.move(MoveFrom::Origin, 7), "Renglón no existe!");
}

TEST(UnitMove, EachOrderIsRecomputedWithItsOwnTable) {
    // The destination carries no service charge, the origin 10 %.
    Orders f([](Record& m) { m.setNum(M::APLICA_PORCENTAJE, 0); });
    addLines(*f.store, {{"10", 9000000, 1, "A", 1000, 1000}, {"10", 9000001, 2, "B", 1000, 300, 0},
                        {"10", 9000002, 3, "C", 1000, 500}});
    EXPECT_EQ(f.move(MoveFrom::Origin, 3), "");
    // 10,00 at 16 % and 3,00 exempt, service 10 %.
    EXPECT_EQ(totalsOf(f, "10"), "13.00 10.00 3.00 1.30 1.60 15.90");
    EXPECT_EQ(totalsOf(f, "20"), "5.00 5.00 0.00 0.00 0.80 5.80");
    // The new destination order takes the origin's customer.
    EXPECT_EQ(f.read(T::def, padRight("20", 20))->trimmed(T::RIF_CLIENTE), "V555");
    EXPECT_EQ(f.views.destination.header.num(T::TOTAL).toString(), "5.80");
    // Moving its last line back leaves the destination listed empty at zero.
    EXPECT_EQ(f.move(MoveFrom::Destination, 1), "");
    EXPECT_TRUE(f.views.destination.listing.rows.empty());
    EXPECT_TRUE(f.views.destination.header.num(T::TOTAL).isZero());
}

TEST(UnitMove, AFailureAtAnyWriteNeitherLosesNorDuplicatesAUnit) {
    const std::vector<const FileDef*> files = {&T::def, &R::def, &layout::CONSECUTIVOS::def};
    int failures = 0;
    for (int n = 1;; ++n) {
        Orders f;
        addLines(*f.store, {{"10", 9000000, 1, "A", 3000, 100}, {"10", 9000001, 2, "B", 1000, 200}});
        addLines(*f.store, {{"20", 8000000, 1, "C", 1000, 300}});
        addHeader(*f.store, "20");
        const auto before = snapshot(f, files);
        FailingRuntime failing(f);
        failing.store.failChange(n);
        const std::string message = f.move(MoveFrom::Origin, 1, &failing.rt);
        if (failing.store.changes() < n) {
            EXPECT_EQ(message, "");
            break;
        }
        ++failures;
        EXPECT_NE(message, "") << "write " << n;
        EXPECT_EQ(snapshot(f, files), before) << "write " << n << " in " << failing.store.failedFile();
    }
    EXPECT_GE(failures, 4);   // the new line, the picked line, both headers
}

} // namespace
} // namespace ludramek
