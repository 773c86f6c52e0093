/*
 * Invoices one table's order against a scratch store and compares what was written with what the
 * order held, often byte for byte. The fixture lays down the counters, the table, the cashier and
 * a fixed clock. A test then adds products and an order, adjusts the session's settings and calls
 * invoice(), which runs facturar on the store that store() picks. Refusals are checked by taking
 * snapshot() before and after the call and expecting the two to be equal. A successful invoice
 * removes its order, so a test that invoices twice lays the order down again in between.
 */
#include "forms/common/session_invoice.h"
#include "data/testing/failing_store.h"
#include "data/text1252.h"
#include "forms/testing/invoice.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace ludramek {
namespace {

using namespace invoice_testing;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;

// Padded with blanks to the 20 bytes a table key takes in the records: in the invoice line it runs
// from 14 to 33, and the line number follows at 34.
const std::string kMesa = "MESA 12             ";

class InvoiceTest : public ::testing::Test {
protected:
    // The counter of cash box 1 starts at 125, so the first invoice of most tests is 0100000125:
    // two digits of cash box, eight of counter. The table record has to be stored before it is
    // read back into mesa. The clock stands still at 21:40:15.07, which the header holds as
    // 21401507.
    InvoiceTest() {
        createFiles(*fx.store);
        counters(*fx.store, 1, 125);
        table(*fx.store, kMesa, 3);
        mesa = cashier(fx.session, 1, kMesa);
        mesa.table = *fx.read(M::def, kMesa);
        fx.clock.set(DateTime{2024, 3, 5, 21, 40, 15, 7});
    }
    // Goes through store(), so a test that sets failing beforehand has its failures land inside
    // the invoice. With the default steps no grouping, decree or header step is handed over.
    InvoicingResult invoice(InvoiceRoad road = InvoiceRoad::InvoiceFirst, const OrderSteps& steps = {}) {
        return facturar(store(), fx.session, mesa, fx.clock, road, steps, 200);
    }
    // The failing store wraps the fixture's own, so what is written through either is seen by
    // fx.read and fx.all, while setup done directly on fx.store is not subject to the planned
    // failures.
    Store& store() { return failing ? static_cast<Store&>(*failing) : *fx.store; }
    // One record, keyed 01, holds the counters of the cash boxes side by side; box 9 is element 8.
    // The caller must pass 1 to 9.
    long long counter(int caja) {
        return fx.read(CO::def, "01")->num(CO::CONTADOR_DOCUMENTOS[size_t(caja - 1)]).toInt();
    }
    // Every record of the files invoicing touches.
    std::map<std::string, std::vector<std::string>> snapshot() {
        // Keyed by file name, with the raw bytes of each record, so a single changed byte makes
        // two snapshots differ. A file without records gets no entry.
        std::map<std::string, std::vector<std::string>> out;
        for (const FileDef* def : invoiceFiles())
            for (const Record& r : fx.all(*def)) out[def->name].emplace_back(r.bytes());
        return out;
    }
    std::vector<Record> movements() { return fx.all(OP::def); }

    testing::Fixture fx;
    TableInUse mesa;  // the table as the order screen hands it on
    // Null until a test sets it; from then on store() returns it in place of the fixture's store.
    std::unique_ptr<FailingStore> failing;
};

// The invoice line holds the order line's bytes 72 to 208 and 217 to 272 at
// 41 bytes further on; the key fields and their copies; nothing else.
TEST_F(InvoiceTest, InvoiceLineBytes) {
    product(*fx.store, "CAFE");
    order(*fx.store, kMesa, {{"CAFE", "2.500", "3.50"}});
    Record line = orderLine(kMesa, 1, {"CAFE", "2.500", "3.50"});
    line.setNum(PR::COMANDA_1_IMPRESA, 1);
    line.setText(PR::DESCRIPCION_2, "SIN AZUCAR");
    // These eight bytes, 209 to 216, lie between the two copied ranges. Moved on by 41 they would
    // land at 250, where the invoice holds something else, so a copy made in one piece would show
    // up here.
    line.put(209, "ABCDEFGH");                  // bytes the invoice has no place for
    line.setText(PR::HORA_PRINCIPAL, "11223344");
    line.put(129, "P");                         // a sign in the quantity's last zone (-0): made unsigned
    put(*fx.store, line);

    const InvoicingResult out = invoice();
    ASSERT_TRUE(out.written) << out.message;
    const std::vector<Record> lines = fx.all(FR::def);
    ASSERT_EQ(lines.size(), 1u);

    // Starts all blank, so whatever is not placed below must be blank in the invoice line too.
    std::string expected(1258, ' ');
    auto at = [&](int offset, std::string_view s) { expected.replace(size_t(offset), s.size(), s); };
    const std::string_view o = line.bytes();
    at(1, "0100000125");
    at(11, "001");
    at(14, kMesa);
    at(34, "001");
    // The product code stands three times, 20 bytes each: 37 to 56, 57 to 76, and 93 to 112 after
    // the two dates.
    for (int p : {37, 57, 93}) at(p, padRight("CAFE", 20));
    at(77, "20240305");
    at(85, "20240305");
    // 72 + 41 = 113, and 137 bytes reach the order line's byte 208.
    at(113, o.substr(72, 137));
    // The order's byte 129 lands at 129 + 41 = 170. This must come after the copy above, which has
    // just put the P there.
    at(170, "0");                               // the quantity's signed zone, unsigned
    // The gap left by the order's bytes 209 to 216 takes eight bytes from its position 21 instead.
    at(250, o.substr(21, 8));
    at(258, o.substr(217, 56));
    EXPECT_EQ(std::string(lines[0].bytes()), expected);
    EXPECT_EQ(lines[0].trimmed(FR::DESCRIPCION_2), "SIN AZUCAR");
    EXPECT_EQ(lines[0].num(FR::CANTIDAD), dec("2.500"));
}

// An order whose header is not the sum of its lines (written from a partial
// listing: 0.00 over 35.00 of lines, or a line missing from the sum) is
// never invoiced, on either road; nothing is written and the cashier is told.
TEST_F(InvoiceTest, AHeaderThatIsNotTheSumOfItsLinesIsNeverInvoiced) {
    product(*fx.store, "CAFE");
    for (const char* subtotal : {"0.00", "20.00"}) {
        for (InvoiceRoad road : {InvoiceRoad::InvoiceFirst, InvoiceRoad::PaymentFirst}) {
            SCOPED_TRACE(subtotal);
            // The lines add up to 2 x 10.00 + 1 x 15.00 = 35.00. A header of 20.00 is one that
            // knows only the first line.
            order(*fx.store, kMesa, {{"CAFE", "2", "10.00"}, {"CAFE", "1", "15.00"}});
            Record h = *fx.read(PT::def, kMesa);
            h.setNum(PT::SUBTOTAL, dec(subtotal));
            // Subtotal and total get the same wrong amount, so the header agrees with itself and
            // only the lines contradict it.
            h.setNum(PT::TOTAL, dec(subtotal));
            put(*fx.store, h);
            const auto before = snapshot();
            const InvoicingResult out = invoice(road);
            EXPECT_FALSE(out.written);
            EXPECT_EQ(out.message, "Los totales del pedido no son la suma de sus renglones, revise el pedido! "
                                   "La factura no fue grabada.");
            EXPECT_EQ(snapshot(), before);
        }
    }
}

// An unpaid header: the order's amounts, one date in its four places, the
// clock's time, cleared payments and no cashier.
TEST_F(InvoiceTest, UnpaidHeaderBytes) {
    product(*fx.store, "CAFE");
    order(*fx.store, kMesa, {{"CAFE", "2", "10.00"}});
    Record h = *fx.read(PT::def, kMesa);
    h.setText(PT::RIF_CLIENTE, "J123456789");
    h.setNum(PT::MONTO_PORCENTAJE, dec("2.00"));
    h.setNum(PT::MONTO_IVA, dec("3.20"));
    h.setNum(PT::TOTAL, dec("25.20"));
    h.setNum(PT::PORCENTAJE_SERVICIO, 10);
    h.setText(PT::INDICADOR, "X");
    h.setNum(PT::FORMA_PAGO_2602, 1);
    h.setNum(PT::TASA_IVA_2602, dec("8.00"));
    h.setNum(PT::DESCUENTO, dec("5.00"));
    h.setNum(PT::RECARGO, dec("1.50"));
    h.setNum(PT::PAGO.TIPO[0], 1);               // a payment taken before: not carried on this road
    h.setNum(PT::PAGO.MONTO[0], dec("30.00"));
    h.setNum(PT::TOTAL_PAGOS, dec("30.00"));
    put(*fx.store, h);
    fx.session.regEmpPar.setNum(E::FACTOR_DIVISA_1, dec("36.50"));
    fx.session.regEmpPar.setNum(E::FACTOR_DIVISA_2, dec("1.25"));

    const InvoicingResult out = invoice();
    ASSERT_TRUE(out.written) << out.message;
    EXPECT_EQ(out.documento(), "0100000125");

    std::string expected(1688, ' ');
    auto at = [&](int offset, std::string_view s) { expected.replace(size_t(offset), s.size(), s); };
    at(1, "0100000125");
    at(11, "20240305");
    at(19, "0100000125");
    at(29, "007");
    at(32, "20240305");
    at(40, kMesa);
    at(60, "20240305");
    at(68, "J123456789");
    at(80, "20240305");
    at(96, "00000000");
    // Amounts take 13 digits with two implied decimals, so 20.00 is 2000 with zeros in front.
    at(104, "0000000002000");   // subtotal 20.00
    at(117, "0000000000200");   // service 2.00
    at(130, "0000000000320");   // VAT 3.20
    at(143, "0000000002520");   // total 25.20
    at(156, "0000000000000");   // exempt
    at(169, "0000000002000");   // taxed base
    at(182, "010");
    at(185, "X");
    // Ten payment entries of 40 bytes, from 186 to 585, each 37 zeros and three blanks. The 30.00
    // put in the order's first entry must not show up here.
    for (int i = 0; i < 10; ++i) at(186 + 40 * i, std::string(37, '0'));   // cleared entries
    at(586, std::string(39, '0'));                                       // received, change, tip
    at(680, "21401507");
    at(688, "3");
    at(701, "0");
    at(702, "1");
    at(703, "00800");
    at(708, "00000321");
    at(716, "0000000003650");
    at(729, "0000000000125");
    at(742, "00500");
    at(747, "00150");
    // The header handed back to the caller and the one stored must be the same bytes.
    EXPECT_EQ(std::string(out.header.bytes()), expected);
    EXPECT_EQ(std::string(fx.read(FT::def, "0100000125")->bytes()), expected);
}

TEST_F(InvoiceTest, PaidHeaderCarriesThePaymentsAndTheCashier) {
    product(*fx.store, "CAFE");
    order(*fx.store, kMesa, {{"CAFE", "1", "10.00"}});
    Record h = *fx.read(PT::def, kMesa);
    h.setNum(PT::PAGO.TIPO[0], 1);
    h.setNum(PT::PAGO.FORMA[0], 4);
    h.setNum(PT::PAGO.MONTO[0], dec("20.00"));
    h.setNum(PT::PAGO.TIPO[1], 7);
    h.setNum(PT::PAGO.MONTO[1], dec("1.00"));
    // 20.00 + 1.00 = 21.00 received for an order of 10.00, hence the change of 11.00.
    h.setNum(PT::TOTAL_PAGOS, dec("21.00"));
    h.setNum(PT::VUELTO, dec("11.00"));
    h.setNum(PT::PROPINA, dec("0.50"));
    put(*fx.store, h);

    const InvoicingResult out = invoice(InvoiceRoad::PaymentFirst);
    ASSERT_TRUE(out.written) << out.message;
    const Record f = *fx.read(FT::def, "0100000125");
    EXPECT_EQ(f.text(FT::ESTADO), "C");
    // The whole payments block is compared, unused entries included. The copy in h is needed
    // because the order's own header is gone once invoiced.
    EXPECT_EQ(f.text(FT::PAGOS), h.text(PT::PAGOS));
    EXPECT_EQ(f.num(FT::TOTAL_PAGOS), dec("21.00"));
    EXPECT_EQ(f.num(FT::VUELTO), dec("11.00"));
    EXPECT_EQ(f.num(FT::PROPINA), dec("0.50"));
    EXPECT_EQ(f.trimmed(FT::USUARIO), "CLAVE-CAJERA");
}

TEST_F(InvoiceTest, TheOrderIsGoneAndOnlyItsTableIsInvoiced) {
    const std::string other = "MESA 13             ";
    product(*fx.store, "CAFE");
    order(*fx.store, kMesa, {{"CAFE"}, {"CAFE"}, {"CAFE"}});
    order(*fx.store, other, {{"CAFE"}});
    // Lines numbered 1, 2, 4: the invoice keeps the order's numbers.
    Record third = orderLine(kMesa, 3, {"CAFE"});
    auto lines = fx.store->connect(PR::def);
    lines->open(OpenMode::InputOutput);
    lines->remove(third);
    lines->write(orderLine(kMesa, 4, {"CAFE"}));
    lines->close();

    ASSERT_TRUE(invoice().written);
    std::vector<std::string> numbers;
    for (const Record& r : fx.all(FR::def)) numbers.emplace_back(r.text(FR::RENGLON));
    EXPECT_EQ(numbers, (std::vector<std::string>{"001", "002", "004"}));
    EXPECT_FALSE(fx.read(PT::def, kMesa));
    EXPECT_TRUE(fx.read(PT::def, other));
    const std::vector<Record> left = fx.all(PR::def);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].text(PR::MESA), other);
    EXPECT_EQ(counter(1), 126);
}

TEST_F(InvoiceTest, TheCounterWrapsAndEachCashBoxHasItsOwn) {
    product(*fx.store, "CAFE");
    // 99999999 is the largest number eight digits hold: that invoice is still issued as
    // 0999999999, the counter goes to 0, and the next invoice is 0900000000.
    counters(*fx.store, 9, 99999999);
    counters(*fx.store, 5, 125);
    mesa = cashier(fx.session, 9, kMesa);
    order(*fx.store, kMesa, {{"CAFE"}});
    InvoicingResult out = invoice();
    ASSERT_TRUE(out.written) << out.message;
    EXPECT_EQ(out.documento(), "0999999999");
    EXPECT_EQ(counter(9), 0);
    order(*fx.store, kMesa, {{"CAFE"}});
    EXPECT_EQ(invoice().documento(), "0900000000");
    EXPECT_EQ(counter(9), 1);
    EXPECT_EQ(counter(5), 125);
    EXPECT_EQ(counter(1), 125);
}

TEST_F(InvoiceTest, ACashBoxWithoutCounterIsRefused) {
    product(*fx.store, "CAFE");
    order(*fx.store, kMesa, {{"CAFE"}});
    const auto before = snapshot();
    // One below and one above the range 1 to 9, and one far outside it.
    for (int caja : {0, 10, 42}) {
        SCOPED_TRACE(caja);
        mesa = cashier(fx.session, caja, kMesa);
        const InvoicingResult out = invoice();
        EXPECT_FALSE(out.written);
        char code[3];
        std::snprintf(code, sizeof code, "%02d", caja);
        EXPECT_EQ(out.message, "Caja " + std::string(code) +
                                   " no tiene consecutivo de documentos (solo cajas 01 a 09)! La factura no fue grabada.");
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(InvoiceTest, MissingCountersOrOrderRefuseTheInvoice) {
    product(*fx.store, "CAFE");
    EXPECT_EQ(invoice().message, "Pedidos titulos no existe! La factura no fue grabada.");
    EXPECT_EQ(counter(1), 125);
    order(*fx.store, kMesa, {{"CAFE"}});
    // Creating the file anew leaves it without the counter record the fixture stored, which is
    // what the next refusal is about.
    ASSERT_TRUE(fx.store->create(CO::def));
    const auto before = snapshot();
    EXPECT_EQ(invoice().message, "Tabla consecutivos no existe! La factura no fue grabada.");
    EXPECT_EQ(snapshot(), before);
}

// One clock reading: lines, movements and header carry the same date, also
// when the screen's FECHA-SISTEMA is from the day before.
TEST_F(InvoiceTest, OneClockReadingForTheWholeInvoice) {
    item(*fx.store, "HARINA");
    // The product has an ingredient, so that invoicing it has stock to move and movements to date.
    product(*fx.store, "PAN", {{"HARINA", "0.100"}});
    order(*fx.store, kMesa, {{"PAN"}, {"PAN"}});
    fx.session.fechaSistema = "20240304";
    // One second past midnight, while the session still says the 4th. The session's own date must
    // also have moved to the 5th afterwards.
    fx.clock.set(DateTime{2024, 3, 5, 0, 0, 1, 0});
    ASSERT_TRUE(invoice().written);
    for (const Record& r : fx.all(FR::def)) EXPECT_EQ(r.text(FR::FECHA), "20240305");
    for (const Record& r : movements()) EXPECT_EQ(r.text(OP::FECHA), "20240305");
    const Record h = fx.all(FT::def).at(0);
    EXPECT_EQ(h.text(FT::FECHA), "20240305");
    EXPECT_EQ(h.text(FT::HORA), "00000100");
    EXPECT_EQ(fx.session.fechaSistema.str(), "20240305");
}

TEST_F(InvoiceTest, TableTimeLockTakesTheLargestLockHours) {
    fx.session.regEmpPar.setNum(E::BLOQUEO_MESAS, 1);
    product(*fx.store, "SALA3", {}, "0", 3);
    product(*fx.store, "SALA5", {}, "0", 5);
    product(*fx.store, "CAFE");
    order(*fx.store, kMesa, {{"SALA3"}, {"SALA5"}, {"CAFE"}});
    // The largest of the hours counts, not their sum: 22:10:30.45 plus 5 hours is 03:10:30.45 the
    // next day, and in 2024 that day is 29 February. Adding 3 and 5 would give 06:10.
    fx.clock.set(DateTime{2024, 2, 28, 22, 10, 30, 45});
    ASSERT_TRUE(invoice().written);
    const Record m = *fx.read(M::def, kMesa);
    EXPECT_EQ(m.text(M::FECHA_BLOQUEO), "20240229");
    EXPECT_EQ(m.text(M::HORA_BLOQUEO), "03103045");
    EXPECT_EQ(m.sw(M::BLOQUEADA), 1);
}

TEST_F(InvoiceTest, NoLockHoursOrLocksOffLeaveTheTableAlone) {
    product(*fx.store, "CAFE");
    product(*fx.store, "SALA3", {}, "0", 3);
    // Two reasons to leave the table alone are tried against this record: first locks on with a
    // product that has no lock hours, then locks off with one that has three.
    const Record before = *fx.read(M::def, kMesa);
    fx.session.regEmpPar.setNum(E::BLOQUEO_MESAS, 1);
    order(*fx.store, kMesa, {{"CAFE"}});
    ASSERT_TRUE(invoice().written);
    EXPECT_EQ(fx.read(M::def, kMesa)->bytes(), before.bytes());
    fx.session.regEmpPar.setNum(E::BLOQUEO_MESAS, 0);
    order(*fx.store, kMesa, {{"SALA3"}});
    ASSERT_TRUE(invoice().written);
    EXPECT_EQ(fx.read(M::def, kMesa)->bytes(), before.bytes());
}

// The screen's grouping and decree rewrite the order inside the unit; the
// header is then recomputed from the rewritten lines.
TEST_F(InvoiceTest, GroupingAndDecreeLandWithTheInvoice) {
    product(*fx.store, "CAFE");
    order(*fx.store, kMesa, {{"CAFE", "1", "10.00"}, {"CAFE", "1", "10.00"}});
    fx.session.reg07Par.setNum(C::AGRUPA_AL_FACTURAR, 1);
    std::vector<std::string> ran;
    OrderSteps steps;
    // A step returns an empty text when it worked, and otherwise the message the refusal begins
    // with. It writes through store(), as the invoice does, so its changes stand or fall with the
    // invoice.
    steps.groupLines = [&] {
        ran.push_back("group");
        auto f = store().connect(PR::def);
        f->open(OpenMode::InputOutput);
        f->remove(orderLine(kMesa, 2, {"CAFE"}));
        f->rewrite(orderLine(kMesa, 1, {"CAFE", "2", "10.00"}));
        return std::string(f->ok() ? "" : "No actualiza renglones ya agrupados!");
    };
    steps.applyDecree = [&] { ran.push_back("decree"); return std::string(); };
    steps.recomputeHeader = [&] {
        ran.push_back("header");
        Record h = *fx.read(PT::def, kMesa);
        h.setNum(PT::TOTAL, dec("23.20"));
        put(store(), h);
        return std::string();
    };
    const InvoicingResult out = invoice(InvoiceRoad::InvoiceFirst, steps);
    ASSERT_TRUE(out.written) << out.message;
    // The decree step is handed over but must not run here, as only grouping is turned on. The
    // header step comes after the grouping, since it works from the regrouped lines.
    EXPECT_EQ(ran, (std::vector<std::string>{"group", "header"}));
    EXPECT_EQ(fx.all(FR::def).size(), 1u);
    // 23.20 is written only by the header step, so finding it here shows the invoice read the
    // order's header after that step.
    EXPECT_EQ(out.header.num(FT::TOTAL), dec("23.20"));

    // A failed grouping: nothing of it or of the invoice stays.
    order(*fx.store, kMesa, {{"CAFE"}, {"CAFE"}});
    steps.groupLines = [&] {
        // Really changes a line before reporting failure, so the equal snapshots below show that
        // the change was undone.
        put(store(), orderLine(kMesa, 1, {"CAFE", "2"}));
        return std::string("No actualiza renglones ya agrupados!");
    };
    const auto before = snapshot();
    EXPECT_EQ(invoice(InvoiceRoad::InvoiceFirst, steps).message,
              "No actualiza renglones ya agrupados! La factura no fue grabada.");
    EXPECT_EQ(snapshot(), before);
}

// A failure at any write of the invoice leaves every file as it was: no
// invoice, no movement, the counter and the order unchanged.
TEST_F(InvoiceTest, AFailureAtEachWriteLeavesNothing) {
    fx.session.regEmpPar.setNum(E::BLOQUEO_MESAS, 1);
    fx.session.reg07Par.setNum(C::AGRUPA_AL_FACTURAR, 1);
    item(*fx.store, "HARINA", "5");
    item(*fx.store, "QUESO", "5");
    // Ingredients, stock and lock hours are chosen so that the invoice writes to each of the files
    // listed after the loop.
    product(*fx.store, "PIZZA", {{"HARINA", "0.250"}, {"QUESO", "0.100"}}, "10", 2);
    product(*fx.store, "CAFE", {}, "3");
    order(*fx.store, kMesa, {{"PIZZA", "2"}, {"CAFE"}});
    failing = std::make_unique<FailingStore>(*fx.store);
    OrderSteps steps;
    steps.groupLines = [&] {   // rewrites a line, as the grouping does
        auto f = store().connect(PR::def);
        f->open(OpenMode::InputOutput);
        Record r = orderLine(kMesa, 2, {"CAFE"});
        f->read(r);
        f->rewrite(r);
        return std::string(f->ok() ? "" : "No actualiza renglones ya agrupados!");
    };
    const auto before = snapshot();
    std::set<std::string> failedFiles;
    // Run n makes the nth change fail. If an invoice takes 20 changes, runs 1 to 20 are refused
    // and run 21 finds nothing to fail, is written and ends the loop.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        failing->failChange(n);
        const InvoicingResult out = invoice(InvoiceRoad::InvoiceFirst, steps);
        if (failing->changes() < n) {   // every change done: this run had nothing to fail
            EXPECT_TRUE(out.written);
            break;
        }
        failedFiles.insert(failing->failedFile());
        EXPECT_FALSE(out.written);
        EXPECT_NE(out.message.find("La factura no fue grabada."), std::string::npos) << out.message;
        // Stops the test at the first difference, because the next run relies on starting from the
        // same records.
        ASSERT_EQ(snapshot(), before);
    }
    // Shows that the loop really met a failure in each of these files, and in no other.
    EXPECT_EQ(failedFiles, (std::set<std::string>{"CONSECUTIVOS", "PEDIDOS-R", "PEDIDOS-T", "FACTURAS-R",
                                                  "FACTURAS-T", "PRODUCTOS", "INVENTARIOS", "OPERACIONES",
                                                  "MESAS"}));
    // Moved by one only, from the single run that was written; the refused runs used up no number.
    EXPECT_EQ(counter(1), 126);

    // The database refusing the commit is a failure like any other.
    order(*fx.store, kMesa, {{"PIZZA", "2"}, {"CAFE"}});
    const auto beforeCommit = snapshot();
    // Changes are counted from 1, so 0 lets them all through and leaves the commit as the only
    // thing to fail.
    failing->failChange(0);
    failing->failCommit();
    const InvoicingResult out = invoice(InvoiceRoad::InvoiceFirst, steps);
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.message, "Problemas al grabar la factura en la base de datos! La factura no fue grabada.");
    EXPECT_EQ(snapshot(), beforeCommit);
}

// A record held by another workstation is waited for; held too long, the
// invoice is refused and nothing is written.
// The invoice is printed from what its commit holds: a power cut must not
// take that commit back.
TEST_F(InvoiceTest, TheInvoiceCommitsSynced) {
    failing = std::make_unique<FailingStore>(*fx.store);
    product(*fx.store, "CAFE");
    order(*fx.store, kMesa, {{"CAFE"}});
    ASSERT_TRUE(invoice().written);
    // Asserted first because back() on an empty list is undefined.
    ASSERT_FALSE(failing->commitLevels().empty());
    EXPECT_EQ(failing->commitLevels().back(), Durability::Synced);
}

TEST_F(InvoiceTest, ARecordHeldElsewhereIsWaitedForThenRefused) {
    product(*fx.store, "CAFE");
    order(*fx.store, kMesa, {{"CAFE"}});
    // A second connection stands in for the other workstation: reading the counter record while
    // open for input and output holds it until the close below.
    auto holder = fx.store->connect(CO::def);
    holder->open(OpenMode::InputOutput);
    Record held(CO::def);
    held.setText(CO::CLAVE, "01");
    holder->read(held);
    ASSERT_TRUE(holder->ok());
    const auto before = snapshot();
    const InvoicingResult out = invoice();
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.message, "Registros en uso por otra estación, intente de nuevo! La factura no fue grabada.");
    EXPECT_EQ(snapshot(), before);
    holder->close();
    // The same order goes through once the record is let go, so the refusal left nothing behind
    // that blocks a retry.
    EXPECT_TRUE(invoice().written);
}

} // namespace
} // namespace ludramek
