// The expenses screen and the expenses report.
#include "forms/cashcount/expenses.h"

#include "data/testing/failing_store.h"
#include "data/layouts/cajas.h"
#include "data/layouts/gastos.h"
#include "forms/cashcount/testing/cashcount.h"
#include "app/calls/common.h"
#include "forms/testing/calls.h"

namespace ludramek {
namespace {

using testing::Fixture;
using namespace cashtest;
namespace G = layout::GASTOS;

// Writes the record straight into GASTOS instead of through recordExpense, so a test picks the
// exact time: `hora` is HHMMSScc as a number, 8150000 being 08:15:00.00. `cents` carries the sign,
// -100 for an adjustment of 1.00.
void expense(Fixture& f, int caja, long long hora, const char* concepto, long long cents) {
    Record g(G::def);
    g.setNum(G::CAJA, caja);
    g.setNum(G::HORA, hora);
    g.setText(G::CONCEPTO, concepto);
    g.setNum(G::MONTO, money(cents));
    f.write(g);
}

// Box 02's three expenses (written out of time order) between boxes 01 and 03.
void threeExpenses(Fixture& f) {
    // The neighbours' 999.00 and 500.00 would stand out in any list or total whose reading ran
    // past box 02 on either side.
    expense(f, 1, 9000000, "CAJA UNO", 99900);
    expense(f, 2, 15300000, "AJUSTE DE CAMBIO", -100);
    expense(f, 2, 8150000, "HIELO Y SERVILLETAS DESECHABLES", 1000);
    expense(f, 2, 11000000, "GAS", 250);
    expense(f, 3, 7000000, "CAJA TRES", 50000);
}

// The box has to be in the session's CAJAS record before the form starts, because the screen takes
// its box from there and not from a parameter.
void openExpenses(Fixture& f, int caja) {
    f.session.reg07Par.setNum(layout::CAJAS::CAJA, caja);
    f.host.start("FRMGASTOS");
}

// Goes through the registered form FRMREPGASTOS, so the builder's registration is tested along
// with the layout. The clock is fixed because the heading prints date and time, which the golden
// file holds byte for byte.
TEST(ExpensesReport, ListsOneBoxByTimeOfDayWithItsSignedTotal) {
    Fixture f;
    company(f);
    threeExpenses(f);
    f.clock.set({2024, 3, 5, 18, 30, 15, 42});
    testing::CallUnderTest<BoxReportCall> report(f, {.cashBox = "02"}, "FRMREPGASTOS");
    EXPECT_TRUE(isGolden(f.dir / "REPORTES" / "GASTOS.TXT", "GASTOS.TXT"));
    EXPECT_TRUE(report.answer().written);
    EXPECT_TRUE(f.host.messages.empty());
}

// Three outcomes in one fixture: a box without expenses, a missing report folder, and a folder
// name taken by a file. Only the last one answers that nothing was written.
TEST(ExpensesReport, ABoxWithoutExpensesOrAnUnwritableFileGivesNothingToPrint) {
    Fixture f;
    company(f);
    f.clock.set({2024, 3, 5, 18, 30, 15, 42});
    threeExpenses(f);
    // The old content shows that the empty report replaces an earlier file; otherwise a past
    // report could be printed again as if it were this one.
    f.writeFile("REPORTES\\GASTOS.TXT", "an older report");
    testing::CallUnderTest<BoxReportCall> noExpenses(f, {.cashBox = "04"}, "FRMREPGASTOS");
    EXPECT_EQ(readBytes(f.dir / "REPORTES" / "GASTOS.TXT"), "");
    EXPECT_TRUE(noExpenses.answer().written);

    // A missing folder is made; a file in its place cannot be written.
    fs::remove_all(f.dir / "REPORTES");
    testing::CallUnderTest<BoxReportCall> again(f, {.cashBox = "02"}, "FRMREPGASTOS");
    EXPECT_TRUE(isGolden(f.dir / "REPORTES" / "GASTOS.TXT", "GASTOS.TXT"));
    fs::remove_all(f.dir / "REPORTES");
    f.writeFile("REPORTES", "not a folder");
    // Queued ahead of the call, since the error message comes up while the call is still running.
    f.host.answerNext(MsgAnswer::Ok);
    testing::CallUnderTest<BoxReportCall> unwritable(f, {.cashBox = "02"}, "FRMREPGASTOS");
    EXPECT_FALSE(unwritable.answer().written);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text,
              "No se pudo escribir el reporte REPORTES\\GASTOS.TXT: una parte de su camino no es una carpeta!");
}

// The rows are numbered from 1 and follow the time of day, 08:15, 11:00 and 15:30, not the order
// of writing. The total is 10.00 + 2.50 - 1.00 = 11.50.
TEST(ExpensesScreen, ShowsTheWorkstationsBoxOnlyWithItsTotal) {
    Fixture f;
    threeExpenses(f);
    openExpenses(f, 2);
    Form* form = f.host.top();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->c("txtCaja").text, "02");
    const Control& list = form->c("ListViewGastos");
    ASSERT_EQ(list.rowCount(), 3);
    // The 31 characters of the concept come back with nine blanks, as the cell holds the whole
    // 40-byte field.
    EXPECT_EQ(list.cell(1, 2), "HIELO Y SERVILLETAS DESECHABLES" + std::string(9, ' '));
    EXPECT_EQ(list.cell(1, 3), "10,00");
    EXPECT_EQ(list.cell(3, 3), "1,00-");
    EXPECT_EQ(form->c("lbltotal").text, "11,50");
    EXPECT_EQ(form->focused()->name(), "txtConcepto");
}

// The first case leaves both boxes empty and expects the concept's message, which fixes the order
// of the checks. In the amounts the point groups thousands and the comma starts the decimals, so
// "1.000.000" has seven integer digits and "1,234" three decimals.
TEST(ExpensesScreen, RefusesAnEmptyConceptAZeroOrABadAmountKeepingWhatWasTyped) {
    struct Case {
        const char* concepto;
        const char* monto;
        const char* message;
        const char* focus;
    } cases[] = {
        {"", "", "Concepto no puede estar vacío!", "txtConcepto"},
        {"   ", "5", "Concepto no puede estar vacío!", "txtConcepto"},
        {"GAS", "", "Monto no puede ser ceros (0)!", "txtMonto"},
        {"GAS", "0,00", "Monto no puede ser ceros (0)!", "txtMonto"},
        {"GAS", "1.000.000", "Monto inválido: hasta 6 enteros y 2 decimales!", "txtMonto"},
        {"GAS", "1,234", "Monto inválido: hasta 6 enteros y 2 decimales!", "txtMonto"},
        {"GAS", "doce", "Monto inválido: hasta 6 enteros y 2 decimales!", "txtMonto"},
    };
    // A fresh fixture per case keeps the message count at one and GASTOS empty at the start, so
    // neither can be left over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.concepto) + "|" + c.monto);
        Fixture f;
        openExpenses(f, 2);
        f.host.type("txtConcepto", c.concepto);
        f.host.type("txtMonto", c.monto);
        f.host.answerNext(MsgAnswer::Ok);
        f.host.click("btnActualizar");
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text, c.message);
        EXPECT_EQ(f.host.messages[0].icon, MsgIcon::Stop);
        EXPECT_EQ(f.host.top()->focused()->name(), c.focus);
        EXPECT_EQ(f.host.top()->c("txtMonto").text, c.monto);
        EXPECT_TRUE(f.all(G::def).empty());
    }
}

// The first expense already holds the clock's hundredth, 12000000, so the two typed ones move on
// to 12000001 and 12000002. The total then shows 1.00 + 12.50 - 3.00 = 10.50.
TEST(ExpensesScreen, RecordsAtTheClocksHundredthOrTheNextFreeOne) {
    Fixture f;
    expense(f, 2, 12000000, "EARLIER TODAY, SAME HUNDREDTH", 100);
    openExpenses(f, 2);
    for (const char* monto : {"12,50", "3,00-"}) {
        f.host.type("txtConcepto", "PAGO AL CHOFER");
        f.host.type("txtMonto", monto);
        f.host.click("btnActualizar");
    }
    EXPECT_TRUE(f.host.messages.empty());
    const auto gastos = f.all(G::def);
    ASSERT_EQ(gastos.size(), 3u);
    EXPECT_EQ(gastos[1].text(G::HORA), "12000001");
    EXPECT_EQ(gastos[1].num(G::MONTO), money(1250));
    EXPECT_EQ(gastos[1].trimmed(G::CONCEPTO), "PAGO AL CHOFER");
    EXPECT_EQ(gastos[2].text(G::HORA), "12000002");
    EXPECT_EQ(gastos[2].num(G::MONTO), money(-300));
    Form* form = f.host.top();
    EXPECT_EQ(form->c("txtConcepto").text, "");
    EXPECT_EQ(form->c("ListViewGastos").rowCount(), 3);
    EXPECT_EQ(form->c("lbltotal").text, "10,50");

    // Control bytes never reach the record.
    ASSERT_TRUE(recordExpense(*f.store, f.clock, 2, "A\tB\r\nC", money(100)));
    // Each control byte becomes one blank and none is dropped, so the CR LF pair leaves two blanks
    // between B and C.
    EXPECT_EQ(f.all(G::def).back().trimmed(G::CONCEPTO), "A B  C");
}

// A second Runtime puts the failing store between the screen and the fixture's data. It is
// attached before the form starts, so the form works on that store from the beginning.
TEST(ExpensesScreen, AFailedSaveKeepsTheTypedExpense) {
    Fixture f;
    FailingStore faulty(*f.store);
    Runtime rt(f.host, faulty, f.session, f.clock, f.paths, f.commands);
    f.host.attach(rt);
    f.session.reg07Par.setNum(layout::CAJAS::CAJA, 2);
    f.host.start("FRMGASTOS");
    f.host.type("txtConcepto", "GAS");
    f.host.type("txtMonto", "7");
    // Armed only once the form is open and filled in, so that the change that fails is the save.
    faulty.failChange(1);
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnActualizar");
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "Problemas al grabar gastos!");
    EXPECT_EQ(f.host.top()->c("txtConcepto").text, "GAS");
    EXPECT_EQ(f.host.top()->c("txtMonto").text, "7");
    EXPECT_TRUE(f.all(G::def).empty());
    // `rt` and `faulty` are destroyed before `f`, which owns the host attached to them, so the
    // host is stopped while both still exist.
    f.host.stop();
}

// Presses Escape with the focus on each of the four controls in turn. The typed expense is a valid
// one, so a save made on the way out would show up in GASTOS.
TEST(ExpensesScreen, EscapeOrSalirLeaveWithoutRecording) {
    for (const char* box : {"txtConcepto", "txtMonto", "btnActualizar", "btnSalir"}) {
        SCOPED_TRACE(box);
        Fixture f;
        openExpenses(f, 2);
        f.host.type("txtConcepto", "GAS");
        f.host.type("txtMonto", "7");
        f.host.focus(box);
        f.host.key(keys::Escape);
        EXPECT_TRUE(f.host.openForms().empty());
        EXPECT_TRUE(f.all(G::def).empty());
    }
}

} // namespace
} // namespace ludramek
