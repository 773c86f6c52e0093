#include "data/testing/damaged_file.h"
#include "data/testing/failing_store.h"
#include "forms/orders/decree2602.h"
#include "forms/orders/kitchen_send.h"
#include "app/calls/documents.h"
#include "app/calls/kitchen.h"
#include "forms/orders/touch_panel.h"
#include "forms/orders/testing/order.h"
#include "forms/testing/stand_in_forms.h"

#include <chrono>
#include <thread>

namespace ludramek {
namespace {

using ordertest::OrderFixture;
namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;

// Writes a line of table 10 straight into the order.
Record line(const char* time, int number, const char* product, const char* amount, const char* rate,
            const char* text = nullptr) {
    Record r(R::def);
    r.setText(R::MESA, "10");
    r.setText(R::MESA_RENGLON, "10");
    r.setNum(R::HORA_RENGLON, std::stoll(time));
    r.setNum(R::RENGLON, number);
    r.setText(R::PRODUCTO, product);
    r.setText(R::DESCRIPCION, text ? text : product);
    // The quantity is 1.000, which is why the same amount can serve as both price and subtotal.
    r.setNum(R::CANTIDAD, Decimal(1000, 3));
    r.setNum(R::PRECIO, *Decimal::parse(amount));
    r.setNum(R::SUBTOTAL, *Decimal::parse(amount));
    r.setNum(R::TASA_IVA, *Decimal::parse(rate));
    r.setNum(R::NUMERO_PRECIO, 1);
    return r;
}

TEST(OrderDisplay, RenumbersInLineOrderAndTaxesEachRateOnItsOwnBase) {
    OrderFixture f;
    f.write(line("10000000", 1, "A", "100.00", "8.00"));
    f.write(line("10000100", 2, "B", "100.00", "16.00"));
    f.write(line("10000200", 5, "C", "10.05", "31.00"));
    f.write(line("10000300", 9, "D", "20.00", "0"));
    // Its time is also earlier than C's, so the expected order C, E shows that equal numbers are
    // not sorted by time.
    f.write(line("09000000", 5, "E", "1.00", "16.00"));   // same number as C, written after it
    EXPECT_TRUE(f.display().empty());
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 5u);
    const char* order[] = {"A", "B", "C", "E", "D"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i].trimmed(R::PRODUCTO), order[i]);
        EXPECT_EQ(lines[i].num(R::RENGLON).toInt(), i + 1);
    }
    EXPECT_EQ(f.st.entry.contadorRenglones, 5);
    const Record h = *f.header();
    // The taxed lines add up to 100.00 + 100.00 + 10.05 + 1.00 = 211.05; D, at rate 0, goes to the
    // exempt amount instead.
    EXPECT_EQ(h.text(T::BASE_IMPONIBLE), "0000000021105");
    EXPECT_EQ(h.text(T::MONTO_EXENTO), "0000000002000");
    // 8.00 + 16.16 + 3.12 (3.1155): each rate on its own base, not 16 % on all.
    EXPECT_EQ(h.text(T::MONTO_IVA), "0000000002728");
    EXPECT_EQ(f.screen->c("lblIva").caption, "27,28");
    // Rows and columns count from 1 here: the fourth row is E after the renumbering, and column 3
    // is the description, which line() fills with the product code.
    EXPECT_EQ(f.screen->c("ListViewPedido").cell(4, 3), "E");
}

// A line whose new number is higher than the one it had (0 on a damaged
// record, or a number met twice) is listed once.
TEST(OrderDisplay, ALineRenumberedUpwardsIsListedOnce) {
    // A moves from 0 to 1, B from 1 to 2 and C from 1 to 3. A walk that followed the numbers while
    // changing them would meet A again at its new place; the count of 3 and the subtotal of 6.00
    // would then come out too high.
    OrderFixture f;
    f.write(line("10000000", 0, "A", "1.00", "0"));
    f.write(line("10000100", 1, "B", "2.00", "0"));
    f.write(line("10000200", 1, "C", "3.00", "0"));
    EXPECT_TRUE(f.display().empty());
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 3u);
    const char* order[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].trimmed(R::PRODUCTO), order[i]);
        EXPECT_EQ(lines[i].num(R::RENGLON).toInt(), i + 1);
    }
    EXPECT_EQ(f.st.entry.contadorRenglones, 3);
    EXPECT_EQ(f.header()->text(T::SUBTOTAL), "0000000000600");
}

// A walk that cannot read every line writes no header: a damaged order
// file is said, never listed as an order without lines.
TEST(OrderDisplay, ADamagedLineFileWritesNothingAndSaysSo) {
    OrderFixture f;
    f.write(line("10000000", 1, "A", "100.00", "0"));
    // A good pass first leaves 100.00 and one line in the file and the state, so the checks after
    // the damage can tell kept values from values that were never set.
    EXPECT_TRUE(f.display().empty());
    testing::damageRecordFile(f.dir / "DATA", "PEDIDOS-R");
    EXPECT_EQ(f.display(), std::vector<std::string>{"Problemas al leer PEDIDOS-R: archivo dañado"});
    EXPECT_EQ(f.header()->num(T::SUBTOTAL), Decimal(10000, 2));
    EXPECT_EQ(f.st.header.num(T::SUBTOTAL), Decimal(10000, 2));
    EXPECT_EQ(f.st.entry.contadorRenglones, 1);
}

// A line held by another workstation is waited for, and the order is listed
// whole once it is let go.
TEST(OrderDisplay, ALineHeldElsewhereIsWaitedForNotTakenForTheEnd) {
    OrderFixture f;
    f.write(line("10000000", 1, "A", "100.00", "0"));
    f.write(line("10000100", 2, "B", "50.00", "0"));
    f.write(line("10000200", 3, "C", "25.00", "0"));
    // A second connection plays the other workstation: reading through a file opened for input and
    // output holds B until unlock().
    auto holder = f.store->connect(R::def);
    holder->open(OpenMode::InputOutput);
    Record held = line("10000100", 2, "B", "50.00", "0");
    holder->read(held);
    ASSERT_TRUE(holder->ok());
    // The release needs its own thread because display() waits on this one until the line is free.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        holder->unlock();
    });
    const auto shown = f.display();
    // Joined before the checks, since the thread uses holder by reference and a thread still
    // joinable when destroyed ends the program.
    release.join();
    EXPECT_TRUE(shown.empty());
    // 100.00 + 50.00 + 25.00: the held middle line is in the total, and so is the one behind it.
    EXPECT_EQ(f.header()->num(T::SUBTOTAL), Decimal(17500, 2));
    EXPECT_EQ(f.st.entry.contadorRenglones, 3);
}

// The renumbered lines, the order counter and the new header are one unit:
// a failure at any of their writes (or at the commit) leaves every record
// as it was, and the screen says so.
TEST(OrderDisplay, AFailureAtEachWriteLeavesTheOrderAsItWas) {
    // Numbers 4 and 7 both have to change, to 1 and 2, so the pass has two line writes ahead of
    // the counter and the header.
    OrderFixture f;
    f.write(line("10000000", 4, "A", "100.00", "0"));
    f.write(line("10000100", 7, "B", "50.00", "0"));
    const auto snapshot = [&] {
        // Compares raw record bytes of the three files the pass writes, so a change in a field no
        // other check looks at is noticed as well.
        std::vector<std::string> out;
        for (const FileDef* def : {&R::def, &T::def, &layout::CONSECUTIVOS::def})
            for (const Record& r : f.all(*def)) out.emplace_back(r.bytes());
        return out;
    };
    const auto before = snapshot();
    FailingStore faulty(*f.store);
    // This runtime shares the fixture's host, session and clock but writes through the failing
    // store; f.run() therefore still collects its messages.
    Runtime rt(f.host, faulty, f.session, f.clock, f.paths, f.commands);
    const char* expected[] = {"Problemas al actualizar pedidos renglones!", "Problemas al actualizar pedidos renglones!",
                              "Problemas al actualizar consecutivos!", "Problemas al agregar pedidos titulos!"};
    // Steps 1 to 4 fail the first line, the second line, the counter and the header in turn. Step
    // 5 lies beyond the last write, so there it is the commit that fails, with a message of its
    // own outside the expected array.
    for (int failAt = 1; failAt <= 5; ++failAt) {
        SCOPED_TRACE(failAt);
        faulty.failChange(failAt);
        if (failAt == 5) faulty.failCommit();
        const auto shown = f.run([&] { mostrarPedido(rt, *f.screen, f.st); });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], failAt == 5 ? "Problemas al actualizar Pedidos Titulos!" : expected[failAt - 1]);
        EXPECT_EQ(snapshot(), before);
        // Still at its initial 0: the line counters are copied only after a pass that landed.
        EXPECT_EQ(f.st.entry.contadorRenglones, 0);
    }
    faulty.failChange(0);
    EXPECT_TRUE(f.run([&] { mostrarPedido(rt, *f.screen, f.st); }).empty());
    // Confirms the loop's bounds: a pass with more or fewer writes would leave the steps above
    // aimed at the wrong ones.
    EXPECT_EQ(faulty.changes(), 4);
    EXPECT_EQ(f.header()->num(T::SUBTOTAL), Decimal(15000, 2));
}

// The order screen's other walks read a damaged file as an error, never as
// the end of the data: each names the file.
TEST(OrderScreenWalks, ADamagedFileIsSaidNotTakenForTheEnd) {
    struct Case {
        const char* file;
        std::function<void(OrderFixture&)> step;
    };
    const Case cases[] = {
        {"PEDIDOS-R", [](OrderFixture& f) { decreto2602(f.rt, f.st); }},
        {"GRUPOS", [](OrderFixture& f) { showGroups(f.rt, *f.screen, f.st); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case needs its own fixture, as the damage done to a file would carry over to the
        // next one.
        OrderFixture f;
        f.write(line("10000000", 1, "A", "100.00", "16.00"));
        f.load(R"({"GRUPOS": [{"CODIGO": "0000000001", "NOMBRE": "BEBIDAS"}]})");
        testing::damageRecordFile(f.dir / "DATA", c.file);
        // Comparing the whole list also proves that the step stops at one message.
        EXPECT_EQ(f.run([&] { c.step(f); }),
                  std::vector<std::string>{std::string("Problemas al leer ") + c.file + ": archivo dañado"});
    }
}

TEST(OrderDisplay, AnOrderTakesItsNumberOnceAndKeepsItsHeaderFields) {
    OrderFixture f;
    EXPECT_TRUE(f.display().empty());   // an empty order: the header is created, number 41
    EXPECT_EQ(f.header()->text(T::NUMERO_PEDIDO), "00000041");
    // The edit goes to the stored header, not to st.header, so the passes that follow must take
    // these fields from the file to keep them.
    Record h = *f.header();
    h.setText(T::RIF_CLIENTE, "V123");
    h.setText(T::PRECUENTA_IMPRESA, "S");
    f.write(h);
    EXPECT_TRUE(f.display().empty());   // total still zero: no new number
    EXPECT_TRUE(f.display().empty());
    const Record again = *f.header();
    EXPECT_EQ(again.text(T::NUMERO_PEDIDO), "00000041");
    EXPECT_EQ(again.trimmed(T::RIF_CLIENTE), "V123");
    EXPECT_EQ(again.text(T::PRECUENTA_IMPRESA), "S");
    // Number 41 was taken and 42 is next. Had each of the three passes drawn a number, the counter
    // would stand at 44.
    EXPECT_EQ(f.read(layout::CONSECUTIVOS::def, "01")->text(layout::CONSECUTIVOS::CONTADOR_PEDIDOS), "00000042");
}

TEST(OrderDisplay, RenumbersAfterADelete) {
    OrderFixture f;
    // The times run from 10000001 to 10000004, which lets a line be recognised after its number
    // changes.
    for (int i = 1; i <= 4; ++i) f.write(line(("1000000" + std::to_string(i)).c_str(), i, "A", "1.00", "0"));
    EXPECT_TRUE(f.display().empty());
    Record second = f.lines()[1];
    auto file = f.store->connect(R::def);
    file->open(OpenMode::InputOutput);
    file->remove(second);
    file->close();
    EXPECT_TRUE(f.display().empty());
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 3u);
    // The line that was number 4 closes the gap and becomes 3, while its time, checked next, stays
    // as written.
    EXPECT_EQ(lines[2].text(R::RENGLON), "003");
    EXPECT_EQ(lines[2].text(R::HORA_RENGLON), "10000004");
    EXPECT_EQ(f.st.entry.contadorRenglones, 3);
    EXPECT_EQ(f.header()->text(T::SUBTOTAL), "0000000000300");
}

TEST(OrderDisplay, HiddenAmountsReferenceValueAndComboComponents) {
    OrderFixture f(R"({"USA-DIVISA-1": 1, "FACTOR-DIVISA-1": "36.50"})", "{}", "{}", R"({"OCULTA-TOTALES": 1})");
    f.write(line("10000000", 1, "A", "365.00", "0"));
    Record component = line("10000001", 2, "X", "0", "0");
    // This field is what marks the line as a component, which the listing shows by number only.
    component.setNum(R::CONTORNO, 1);
    f.write(component);
    EXPECT_TRUE(f.display().empty());
    const Control& list = f.screen->c("ListViewPedido");
    EXPECT_EQ(list.cell(1, 4), "");                  // no amount for this user
    EXPECT_EQ(list.cell(2, 1), "2");
    EXPECT_EQ(list.cell(2, 3), "");                  // a component shows its number only
    // 365.00 / 36.50 = 10.00. The caption is filled even though the control is hidden for this
    // user.
    EXPECT_EQ(f.screen->c("lblVR").caption, "10,00");
    EXPECT_FALSE(f.screen->c("lblVR").visible);
}

TEST(OrderDisplay, RepricingKeepsEachLineAtItsOwnLevel) {
    OrderFixture f(R"({"RECALCULA-PRECIOS": 1, "PRECIOS-EN-DIVISA": 1, "FACTOR-DIVISA-1": "40.00"})");
    f.load(R"({"PRODUCTOS": [{"CODIGO": "A", "PRECIO1-DIVISA": "1.00", "PRECIO1-DIVISA-IVA": "1.16",
                              "PRECIO2-DIVISA": "2.00", "PRECIO2-DIVISA-IVA": "2.32"}]})");
    Record level2 = line("10000000", 1, "A", "73.00", "16.00");
    level2.setNum(R::NUMERO_PRECIO, 2);
    f.write(level2);
    // The screen's level differs from the line's on purpose: repricing at level 1 would give 1.00
    // x 40.00 = 40.00 instead of the 80.00 expected below.
    f.st.entry.priceLevel = 1;
    EXPECT_TRUE(f.display().empty());
    const Record l = f.lines()[0];
    EXPECT_EQ(l.text(R::PRECIO), "0000000008000");
    // Here the product's level 2 figure of 2.32 is expected as it stands, not multiplied by the
    // factor.
    EXPECT_EQ(l.text(R::PRECIO_IVA), "0000000000232");
    EXPECT_EQ(l.text(R::NUMERO_PRECIO), "2");
}

TEST(Decree2602, ToggleAndDecreeChooseByTheSubtotalWithTheLimitOnTheLowSide) {
    struct Case { const char* subtotal; bool toggle; bool active; const char* from; const char* to; };
    // With toggle, 16.00 turns into 8.00 up to the limit of 100.00 and into 31.00 above it, and
    // 31.00 turns back into 16.00. Without it, the active flag picks 8.00 or 31.00 by the same
    // limit, and an inactive decree brings even 12.00 to 16.00.
    const Case cases[] = {
        {"100.00", true, false, "16.00", "8.00"},     // equal to the limit: TASA-2
        {"100.01", true, false, "16.00", "31.00"},
        {"100.01", true, false, "31.00", "16.00"},
        {"100.00", true, false, "12.00", "12.00"},    // another rate stays
        {"100.00", false, true, "16.00", "8.00"},     // equal to the limit: TASA-2 here too
        {"100.01", false, true, "8.00", "31.00"},
        {"99.00", false, false, "12.00", "16.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subtotal) + " " + c.from);
        OrderFixture f(R"({"DECRETO-2602": 1, "MONTO-2602": "100.00"})");
        f.write(line("10000000", 1, "A", "1.00", c.from));
        // An exempt line goes along in every case and has to stay at zero whichever way the other
        // one moves.
        f.write(line("10000001", 2, "B", "1.00", "0"));
        // Set by hand, because the choice goes by the header's subtotal and not by the lines,
        // which add up to only 2.00.
        f.st.header.setNum(T::SUBTOTAL, *Decimal::parse(c.subtotal));
        f.st.decreeActive = c.active;
        f.run([&] { c.toggle ? decreto2602Mostrar(f.rt, f.st) : decreto2602(f.rt, f.st); });
        const auto lines = f.lines();
        EXPECT_EQ(lines[0].num(R::TASA_IVA), *Decimal::parse(c.to));
        EXPECT_TRUE(lines[1].num(R::TASA_IVA).isZero());
    }
}

TEST(Decree2602, TheButtonActsOnlyWithoutACustomerAndTheListingDerivesTheState) {
    OrderFixture f(R"({"DECRETO-2602": 1, "MONTO-2602": "100.00"})");
    f.write(line("10000000", 1, "A", "10.00", "16.00"));
    // The listing puts the subtotal of 10.00 into st.header. That is below the limit of 100.00, so
    // the click picks 8.00, and the tax becomes 0.80.
    f.display();
    f.run([&] { btnIvaClick(f.rt, *f.screen, f.st); });
    EXPECT_EQ(f.lines()[0].num(R::TASA_IVA), *Decimal::parse("8.00"));
    EXPECT_TRUE(f.st.decreeActive);
    EXPECT_EQ(f.screen->c("btnIva").caption, "8");
    EXPECT_EQ(f.header()->text(T::TASA_IVA_2602), "00800");
    EXPECT_EQ(f.header()->text(T::MONTO_IVA), "0000000000080");
    // With a customer in the header the second click must change nothing; acting again, it would
    // move the rate away from 8.00.
    f.st.header.setText(T::RIF_CLIENTE, "J000000001");
    f.run([&] { btnIvaClick(f.rt, *f.screen, f.st); });
    EXPECT_EQ(f.lines()[0].num(R::TASA_IVA), *Decimal::parse("8.00"));
}

TEST(KitchenTickets, TheFormsOpenedBySwitches) {
    struct Case { const char* empresa; const char* mesa; std::vector<std::string> forms; };
    // The fourth case shows that the name has to match in full: with " 2" added, both forms open
    // again. The last two show PARA-LLEVAR 2 opening none, and 1 opening both while
    // IMPRIME-COMANDAS is set.
    const Case cases[] = {
        {"{}", "{}", {"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"}},
        {R"({"COMANDA-CUATRO-IMPRESORAS": 1})", "{}", {"FRMIMPRIMIRCOMANDA"}},
        {R"({"NOMBRE": "LA VELA MORENA, C.A."})", "{}", {"FRMIMPRIMIRCOMANDA"}},
        {R"({"NOMBRE": "LA VELA MORENA, C.A. 2"})", "{}", {"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"}},
        {"{}", R"({"PARA-LLEVAR": 2})", {}},
        {R"({"IMPRIME-COMANDAS": 1})", R"({"PARA-LLEVAR": 1})", {"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.empresa) + c.mesa);
        OrderFixture f(c.empresa, c.mesa);
        testing::StandIns forms{{"FRMIMPRIMIRCOMANDA", nullptr}, {"FRMIMPRIMIRCOMANDA2", nullptr},
                                {"FRMIMPRIMIRPRECUENTA", nullptr}};
        f.run([&] { sendOrderTickets(f.rt, f.st); });
        EXPECT_EQ(forms.names(), c.forms);
        for (const auto& o : forms.opened) {
            const auto& tickets = o.request<KitchenTicketsCall>();
            EXPECT_EQ(tickets.source, KitchenTicketsCall::Source::Order);
            EXPECT_EQ(tickets.cashBox.str(), "01");
            EXPECT_EQ(tickets.table.code.trimmed(), "10");
        }
    }
}

TEST(KitchenTickets, PreBillAndSendButtons) {
    OrderFixture f("{}", "{}", R"({"OPCION-228": 1})");
    int merged = 0;
    // Counts calls of the hook, which tells the two buttons apart: only the send button is
    // expected to group the lines.
    f.st.entry.hooks.groupLines = [&] { ++merged; };
    testing::StandIns forms{{"FRMIMPRIMIRCOMANDA", nullptr}, {"FRMIMPRIMIRCOMANDA2", nullptr},
                            {"FRMIMPRIMIRPRECUENTA", nullptr}};
    f.run([&] { btnPrecuentaClick(f.rt, *f.screen, f.st); });
    // The order matters: the kitchen tickets go out before the pre-bill opens.
    EXPECT_EQ(forms.names(), (std::vector<std::string>{"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2", "FRMIMPRIMIRPRECUENTA"}));
    EXPECT_EQ(forms.opened.back().request<PreBillCall>().table.code.trimmed(), "10");
    EXPECT_EQ(merged, 0);
    f.run([&] { btnEnviarComandasClick(f.rt, *f.screen, f.st); });
    EXPECT_EQ(merged, 1);
    // Three forms from the pre-bill button plus the two ticket forms of the send button.
    EXPECT_EQ(forms.opened.size(), 5u);
}

} // namespace
} // namespace ludramek
