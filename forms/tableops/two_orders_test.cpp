/*
 * Tests moving units between two orders and recomputing them, calling the functions directly
 * without a screen. A test fills tables 10 and 20 of the fixture's store, calls moveUnit or
 * recomputeBoth, then compares the stored lines and headers as text or byte for byte. The header
 * tests use records with distinctive values, so a field taken from the wrong place shows up by
 * name. The failure tests break one write, the commit or the lines file, and expect the compared
 * records unchanged.
 */
#include "forms/tableops/two_orders.h"
#include "data/testing/damaged_file.h"
#include "data/layouts/consecutivos.h"
#include "forms/testing/tableops.h"
#include <gtest/gtest.h>
#include <set>

namespace ludramek {
namespace {

using namespace tabletest;
using testing::Fixture;
using V = std::vector<std::string>;
namespace E = layout::EMPRESAS;

// Table 10 is the origin, with a header and no lines yet; table 20 is the destination, without a
// header. destSwitches alters table 20's record only, never the service settings handed over in o.
struct Orders : Fixture {
    TwoOrders o;
    TwoViews views;
    explicit Orders(const std::function<void(Record&)>& destSwitches = {}) {
        loggedIn(session);
        o.origin = padRight("10", 20);
        o.destination = padRight("20", 20);
        o.originTable = addTable(*store, "10");
        o.waiter = "001";
        addTable(*store, "20", destSwitches);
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
    // Expected lines read number, product, quantity, price, amount and time. Amounts are cut:
    // 0,755 x 10,01 = 7,55755 becomes 7.55 and 2,500 x 10,01 = 25,025 becomes 25.02, where
    // rounding would give 7.56 and 25.03. A line moved whole disappears from the origin, and a
    // line of zero stays where it is.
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
        // Only quantities with decimals get 10,01, since that price leaves digits beyond the cents
        // to cut.
        const long long price = c.quantity % 1000 ? 1001 : 1234;
        addLines(*f.store, {{"10", 9000000, 1, "A", c.quantity, price}});
        EXPECT_EQ(f.move(MoveFrom::Origin, 1), "");
        EXPECT_EQ(linesOf(f, "10"), c.origin);
        EXPECT_EQ(linesOf(f, "20"), c.destination);
    }
}

TEST(UnitMove, UnitsBecomeSeparateLastLinesWithTheirKitchenFlagsAndFreeTimes) {
    Orders f;
    // The last 1 sets COMANDA_1_IMPRESA on A; B is left at 0, so the check further down can tell a
    // kept flag from a default.
    addLines(*f.store, {{"10", 9000000, 1, "A", 2000, 100, 1600, 0, 1}, {"10", 9000001, 2, "B", 1000, 200}});
    addLines(*f.store, {{"20", 8000000, 1, "C", 1000, 300}});
    EXPECT_EQ(f.move(MoveFrom::Origin, 1), "");
    EXPECT_EQ(f.move(MoveFrom::Origin, 1), "");   // the clock has not moved on
    // A's second unit was its last, so its line is gone and B has moved up from 2 to 1.
    EXPECT_EQ(linesOf(f, "10"), V{"1 B 1.000 2.00 2.00 09000001"});
    // 12000000 was taken by the first unit, so the second gets 12000001. The two units stay
    // separate lines and are not merged into one of quantity 2.
    EXPECT_EQ(linesOf(f, "20"), (V{"1 C 1.000 3.00 3.00 08000000", "2 A 1.000 1.00 1.00 12000000",
                                   "3 A 1.000 1.00 1.00 12000001"}));
    for (const Record& r : f.all(R::def))
        EXPECT_EQ(r.num(R::COMANDA_1_IMPRESA).toInt(), r.trimmed(R::PRODUCTO) == "A" ? 1 : 0);
    // And back: a new last line of the origin.
    EXPECT_EQ(f.move(MoveFrom::Destination, 3), "");
    EXPECT_EQ(linesOf(f, "10"), (V{"1 B 1.000 2.00 2.00 09000001", "2 A 1.000 1.00 1.00 12000000"}));
    EXPECT_EQ(f.views.origin.rows.size(), 2u);
    EXPECT_EQ(f.views.destination.rows.size(), 2u);
    // A line no longer there.
    EXPECT_EQ(f.move(MoveFrom::Origin, 7), "Renglón no existe!");
}

// Every header field but the seven amounts, named where `got` differs from `want`.
std::vector<std::string> fieldsApart(const Record& want, const Record& got) {
    // These are left out because a recomputation may rewrite them; other checks cover them.
    const std::set<const Field*> amounts = {&T::SUBTOTAL,     &T::MONTO_PORCENTAJE, &T::MONTO_IVA,
                                            &T::TOTAL,        &T::MONTO_EXENTO,     &T::BASE_IMPONIBLE,
                                            &T::PORCENTAJE_SERVICIO};
    std::vector<std::string> out;
    for (const Field* f : T::def.fields)
        if (!amounts.count(f) && want.text(*f) != got.text(*f)) out.push_back(f->name);
    // Bytes from 616 on are compared as one block, which catches a loss outside the compared
    // fields, such as the KEEP that fullHeader puts at 700.
    if (want.bytes().substr(616) != got.bytes().substr(616)) out.push_back("reserve");
    return out;
}

// A header with every field set, none as the company or a new order would set it.
Record fullHeader(const std::string& table, const std::string& customer, long long number, long long factor) {
    Record r(T::def);
    r.setText(T::MESA, table);
    r.setNum(T::MESONERO, 2);
    // number makes each header's values its own: order 7 gets the time 8301507 and a payment of
    // 20,07, order 9 gets 8301509 and 20,09.
    r.setNum(T::HORA, 8301500 + number);
    r.setText(T::RIF_CLIENTE, customer);
    r.setText(T::INDICADOR, "X");
    r.setText(T::PRECUENTA_IMPRESA, "S");
    r.setNum(T::PAGO.TIPO[0], 1);
    r.setNum(T::PAGO.MONTO[0], money(2000 + number));
    r.setNum(T::TOTAL_PAGOS, money(2000 + number));
    r.setNum(T::VUELTO, money(150));
    r.setNum(T::PROPINA, money(75));
    r.setNum(T::FORMA_PAGO_2602, 2);
    r.setNum(T::TASA_IVA_2602, Decimal(1200, 2));
    r.setNum(T::NUMERO_PEDIDO, number);
    r.setNum(T::FACTOR_CAMBIO_1, money(factor));
    r.setNum(T::FACTOR_CAMBIO_2, money(factor + 100));
    r.setNum(T::DESCUENTO, Decimal(500, 2));
    r.setNum(T::RECARGO, Decimal(250, 2));
    r.setNum(T::SUBTOTAL, money(99900));
    r.setNum(T::TOTAL, money(99900));
    std::string bytes(r.bytes());
    bytes.replace(700, 4, "KEEP");
    r.assign(bytes);
    return r;
}

// Origin 10 with a full header (order 7, customer V555) and a line of
// 10,00 a unit; destination 20 whose own service switches differ from the
// origin's; the company's exchange factors unlike any header's.
struct FullOrders : Orders {
    // Factors are 35,00 and 36,00 here, 30,00 and 31,00 in the destination's header, and 40,00 and
    // 41,00 in the company, so a new header shows by its factors where they came from.
    Record originHeader = fullHeader(padRight("10", 20), "V555", 7, 3500);
    Record destHeader = fullHeader(padRight("20", 20), "V777", 9, 3000);
    FullOrders(long long quantity, bool destHasOrder)
        : Orders([](Record& m) {
              // Service is off and at 25 % on table 20. The expected 1,00 on 10,00 can therefore
              // come only from the origin table's 10 %.
              m.setNum(M::APLICA_PORCENTAJE, 0);
              m.setNum(M::PORCENTAJE_SERVICIO, Decimal(2500, 2));
          }) {
        o.waiter = "003";
        session.regEmpPar.setNum(E::FACTOR_DIVISA_1, money(4000));
        session.regEmpPar.setNum(E::FACTOR_DIVISA_2, money(4100));
        write(originHeader);
        if (destHasOrder) write(destHeader);
        if (quantity) addLines(*store, {{"10", 9000000, 1, "A", quantity, 1000}});
    }
    Record header(const std::string& table) { return *read(T::def, padRight(table, 20)); }
};

TEST(TwoOrderHeaders, EveryFieldButTheAmountsComesFromTheOriginOrStaysAsStored) {
    struct Case {
        const char* what;
        long long quantity;   // the origin's one line, thousandths
        bool destHasOrder;
        bool move;            // a unit moved (else the screen only opens)
        const char* destTotals;
        bool originKept;      // its header on file untouched: no line is left
    };
    // Subtotal, taxable base, exempt, service, VAT and total: 10,00 + 1,00 + 1,60 = 12,60.
    const char* const unit = "10.00 10.00 0.00 1.00 1.60 12.60";
    // With 2,000 one unit stays and one goes, so both orders show the same totals. Moving a unit
    // from 1,000 empties the origin. A destination without lines keeps its 999,00, and one without
    // a header is reported as none.
    const std::vector<Case> cases = {
        {"first unit to a table without an order", 2000, false, true, unit, false},
        {"a unit to a table with an order", 2000, true, true, unit, false},
        {"the last unit to a table without an order", 1000, false, true, unit, true},
        {"the last unit to a table with an order", 1000, true, true, unit, true},
        {"opening, a destination without lines", 1000, true, false, "999.00 0.00 0.00 0.00 0.00 999.00", false},
        {"opening, an origin without lines", 0, false, false, "none", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FullOrders f(c.quantity, c.destHasOrder);
        EXPECT_EQ(c.move ? f.move(MoveFrom::Origin, 1) : recomputeBoth(f.rt, f.o, f.views), "");

        const Record origin = f.header("10");
        if (c.originKept) {
            EXPECT_EQ(origin.bytes(), f.originHeader.bytes());
            EXPECT_TRUE(f.views.origin.header.num(T::TOTAL).isZero());
        } else {
            EXPECT_EQ(fieldsApart(f.originHeader, origin), V{});
            EXPECT_EQ(totalsOf(f, "10"), unit);
        }
        EXPECT_EQ(totalsOf(f, "20"), c.destTotals);
        if (c.destHasOrder) {
            // An existing destination header keeps its own customer, waiter and order number, not
            // the origin's.
            EXPECT_EQ(fieldsApart(f.destHeader, f.header("20")), V{});
        } else if (c.move) {
            Record want = f.originHeader;
            want.setText(T::MESA, padRight("20", 20));
            want.setNum(T::MESONERO, 3);
            want.setNum(T::HORA, 12000000);
            EXPECT_EQ(fieldsApart(want, f.header("20")), V{});
        }
        // No order number is drawn.
        EXPECT_EQ(f.all(layout::CONSECUTIVOS::def).front().num(layout::CONSECUTIVOS::CONTADOR_PEDIDOS).toInt(), 41);
    }
}

TEST(TwoOrderHeaders, AmountsComeFromTheLinesStoredAmountsAndTheOriginTablesService) {
    struct LineAmount {
        const char* text;
        long long cents, rate;
    };
    struct Case {
        const char* what;
        std::function<void(Record& table, Session&)> set;
        std::vector<LineAmount> lines;   // the destination's
        const char* totals;              // subtotal base exempt service vat total, percentage
    };
    const auto none = [](Record&, Session&) {};
    // In the first case 15,00 + 1,50 + 1,60 = 18,10, with VAT on the 10,00 base only. In the
    // third, 16 % covers the whole 20,05 although B itself carries 8 %: 3,208 is cut to 3,20. A
    // table percentage is cut to whole percent, so 10,75 counts as 10.
    const std::vector<Case> cases = {
        {"two rates, service 10 %", none, {{"A", 1000, 1600}, {"B", 500, 0}},
         "15.00 10.00 5.00 1.50 1.60 18.10 10"},
        {"a line without service charge is charged", none, {{"* A", 1000, 1600}},
         "10.00 10.00 0.00 1.00 1.60 12.60 10"},
        {"one rate on every taxable line", none, {{"A", 1000, 1600}, {"B", 1005, 800}},
         "20.05 20.05 0.00 2.00 3.20 25.25 10"},
        {"service and VAT cut, not rounded", none, {{"A", 1005, 1600}}, "10.05 10.05 0.00 1.00 1.60 12.65 10"},
        {"table percentage 0: the cash box's",
         [](Record& m, Session& s) {
             // A percentage of exactly 0 takes the cash box's, here 12: 1,20 on 10,00.
             m.setNum(M::PORCENTAJE_SERVICIO, Decimal(0, 2));
             s.reg07Par.setNum(layout::CAJAS::PORCENTAJE_SERVICIO, 12);
         },
         {{"A", 1000, 1600}}, "10.00 10.00 0.00 1.20 1.60 12.80 12"},
        {"table percentage 0,50: whole percent 0",
         [](Record& m, Session&) { m.setNum(M::PORCENTAJE_SERVICIO, Decimal(50, 2)); }, {{"A", 1000, 1600}},
         "10.00 10.00 0.00 0.00 1.60 11.60 0"},
        {"table percentage 10,75: 10",
         [](Record& m, Session&) { m.setNum(M::PORCENTAJE_SERVICIO, Decimal(1075, 2)); }, {{"A", 1000, 1600}},
         "10.00 10.00 0.00 1.00 1.60 12.60 10"},
        {"no service charge at the table, no rounding of totals",
         [](Record& m, Session& s) {
             // REDONDEA_TOTALES is switched on here and the total must still stay at 1249.99.
             m.setNum(M::APLICA_PORCENTAJE, 0);
             s.regEmpPar.setNum(E::REDONDEA_TOTALES, 1);
         },
         {{"A", 124999, 0}}, "1249.99 0.00 1249.99 0.00 0.00 1249.99 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No origin lines and no header for table 20, so the header checked below is a newly
        // written one.
        FullOrders f(0, false);
        c.set(f.o.originTable, f.session);
        int n = 0;
        for (const LineAmount& l : c.lines) {
            // One unit each, so a line's amount equals its price; n gives every line its own time
            // and number.
            Record line = lineRecord({"20", 9000000 + n, n + 1, "P", 1000, l.cents, l.rate});
            line.setText(R::DESCRIPCION, l.text);
            f.write(line);
            ++n;
        }
        EXPECT_EQ(recomputeBoth(f.rt, f.o, f.views), "");
        const Record h = f.header("20");
        EXPECT_EQ(totalsOf(f, "20") + " " + std::to_string(h.num(T::PORCENTAJE_SERVICIO).toInt()), c.totals);
        EXPECT_EQ(f.views.destination.header.bytes(), h.bytes());
    }
}

TEST(UnitMove, AFailureAtAnyWriteNeitherLosesNorDuplicatesAUnit) {
    const std::vector<const FileDef*> files = {&T::def, &R::def, &layout::CONSECUTIVOS::def};
    for (const bool move : {true, false})
        for (const bool destHasOrder : {true, false}) {
            SCOPED_TRACE(std::string(move ? "move" : "opening") + (destHasOrder ? ", destination order" : ""));
            int failures = 0;
            // n is the write that is made to fail. It rises until a run needs fewer than n writes,
            // so each write of the operation fails once, whatever their count.
            for (int n = 1;; ++n) {
                // A fresh store for each n, so no run builds on the remains of an earlier one.
                Orders f;
                // Numbers with gaps, so that the listing renumbers both orders.
                addLines(*f.store, {{"10", 9000000, 1, "A", 3000, 100}, {"10", 9000001, 3, "B", 1000, 200}});
                addLines(*f.store, {{"20", 8000000, 2, "C", 1000, 300}});
                if (destHasOrder) addHeader(*f.store, "20");
                const auto before = snapshot(f, files);
                FailingRuntime failing(f);
                failing.store.failChange(n);
                const std::string message =
                    move ? f.move(MoveFrom::Origin, 1, &failing.rt) : recomputeBoth(failing.rt, f.o, f.views);
                // The chosen write was never reached: this run went through undisturbed and must
                // report success.
                if (failing.store.changes() < n) {
                    EXPECT_EQ(message, "");
                    break;
                }
                ++failures;
                EXPECT_NE(message, "") << "write " << n;
                EXPECT_EQ(snapshot(f, files), before) << "write " << n << " in " << failing.store.failedFile();
            }
            // Both renumberings and both headers, and the move's new and picked lines.
            EXPECT_GE(failures, move ? 6 : 4);
        }
}

TEST(UnitMove, ARefusedCommitOrADamagedLinesFileChangesNothing) {
    const std::vector<const FileDef*> files = {&T::def, &R::def};
    {
        Orders f;
        addLines(*f.store, {{"10", 9000000, 1, "A", 3000, 100}});
        const auto before = snapshot(f, files);
        FailingRuntime failing(f);
        failing.store.failCommit();
        EXPECT_NE(f.move(MoveFrom::Origin, 1, &failing.rt), "");
        EXPECT_EQ(snapshot(f, files), before);
    }
    Orders f;
    addLines(*f.store, {{"10", 9000000, 1, "A", 3000, 100}});
    // A good listing comes first, so that table 10's header holds amounts that the failed one
    // could spoil.
    EXPECT_EQ(recomputeBoth(f.rt, f.o, f.views), "");
    const std::string header(f.read(T::def, padRight("10", 20))->bytes());
    testing::damageRecordFile(f.dir / "DATA", "PEDIDOS-R");
    EXPECT_EQ(recomputeBoth(f.rt, f.o, f.views), "Problemas al leer PEDIDOS-R: archivo dañado");
    EXPECT_EQ(std::string(f.read(T::def, padRight("10", 20))->bytes()), header);
}

} // namespace
} // namespace ludramek
