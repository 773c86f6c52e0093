// The cash count: reading typed amounts, totalling, the screen's box choice,
// keypad, save and print, and the count report.
#include "forms/cashcount/cash_count_screen.h"

#include "app/testing/headless_driving.h"
#include "data/testing/failing_store.h"
#include "data/layouts/cajas.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/usuarios.h"
#include "forms/common/box_keypad.h"
#include "forms/cashcount/testing/cashcount.h"
#include "forms/common/count_totals.h"
#include "forms/testing/begin_outage.h"

namespace ludramek {
namespace {

using testing::Fixture;
using test_support::typeInto;
using namespace cashtest;
namespace C = layout::CONTEODINERO;

TEST(CashCountTotals, TypedTextReadsAsAnAmount) {
    const std::pair<const char*, long long> cases[] = {
        {"12,5", 1250},      {"1.234,56", 123456}, {"7", 700},          {"", 0},
        {"doce", 0},         {"-5", 500},          {"2,5,1", 251},      // each comma divides again
        {"12345678901", 234567890100},                                  // the eleventh digit adds nothing
        {"0,125", 12},       {"123456789012345678901", 123456789000},   // 20 characters, 10 digits
    };
    for (const auto& [text, cents] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(countedAmount(text), money(cents));
    }
}

TEST(CashCountTotals, RowsAreCutBeforeTheyAddUpAndTheFundCanLeaveAShortfall) {
    Record conteo(C::def);
    CountBoxes b;
    b.cantidades = {"2,5", "3", "99999", ""};
    b.valores = {Decimal(500, 3), Decimal(125, 3), Decimal(1000, 3), Decimal(5000, 3)};
    b.adicionales = {"150", "1,00", "2", "3", "4", "5", "10"};
    b.factorDivisa1 = Decimal(3550, 2);
    const auto rows = totalizeCount(conteo, b).rows;
    EXPECT_EQ(rows, (std::vector<Decimal>{money(125), money(37), money(9999900), money(0)}));
    EXPECT_EQ(conteo.num(C::DENOMINACION_CANTIDAD[0]), Decimal::integer(2));
    EXPECT_EQ(conteo.num(C::DENOMINACION_CANTIDAD[2]), Decimal::integer(99999));
    EXPECT_EQ(conteo.num(C::DENOMINACION_VALOR[1]), Decimal(125, 3));
    EXPECT_EQ(conteo.num(C::DENOMINACION_MONTO[1]), money(37));
    EXPECT_EQ(conteo.num(C::EFECTIVO), money(10000062 - 15000));
    EXPECT_EQ(conteo.num(C::DIVISAS), money(1000));
    EXPECT_EQ(conteo.num(C::TOTAL), money(10000062 - 15000 + 1500 + 35500));

    // A fund of 150,00 over 100,00 of cash: a shortfall of 50,00.
    b.cantidades = {"200"};
    b.valores = {Decimal(500, 3)};
    b.adicionales = {"150", "", "", "", "", "", ""};
    totalizeCount(conteo, b);
    EXPECT_EQ(conteo.num(C::EFECTIVO), money(-5000));
    EXPECT_EQ(conteo.text(C::EFECTIVO), "000000000500P");   // the sign in the last digit
    EXPECT_EQ(conteo.num(C::TOTAL), money(-5000));
}

// 9.999.999.999 dollars at 36,50 need a twelfth integer digit, and so does a
// local value that fits alone but not with the rest of the count: refused,
// the total keeps what fits and no digit is cut off.
TEST(CashCountTotals, ForeignCurrencyTooLargeForTheTotalIsRefused) {
    Record conteo(C::def);
    CountBoxes b;
    b.adicionales = {"", "100", "", "", "", "", "9999999999"};
    b.factorDivisa1 = Decimal(3650, 2);
    EXPECT_TRUE(totalizeCount(conteo, b).divisasRefused);
    EXPECT_EQ(conteo.num(C::DIVISAS), money(0));
    EXPECT_EQ(conteo.num(C::TOTAL), money(10000));
    b.adicionales[6] = "2739726027";   // 99.999.999.985,50, and 100,00 more
    EXPECT_TRUE(totalizeCount(conteo, b).divisasRefused);
    EXPECT_EQ(conteo.num(C::TOTAL), money(10000));
    b.adicionales[1] = "";
    EXPECT_FALSE(totalizeCount(conteo, b).divisasRefused);
    EXPECT_EQ(conteo.num(C::DIVISAS), money(273972602700));
    EXPECT_EQ(conteo.num(C::TOTAL), money(9999999998550));
}

// A row the count entry cannot keep whole (more than 99999 pieces, an
// amount beyond 999.999.999,99) is refused and counts as none: the record
// never holds a count that would load back otherwise.
TEST(CashCountTotals, ARowTheEntryCannotKeepIsRefusedWhole) {
    struct Case {
        const char* pieces;
        Decimal value;
        bool refused;
        Decimal amount;
    } cases[] = {
        {"99999", Decimal(100000, 3), false, money(999990000)},
        {"100000", Decimal(50, 3), true, money(0)},               // 5.000,00, but 100000 pieces
        {"9999999", Decimal(100000, 3), true, money(0)},          // 999.999.900,00 fits; its pieces do not
        {"999999999999", Decimal(100000, 3), true, money(0)},     // twelve nines: ten of them read
        {"10000", Decimal(99999999, 3), false, money(99999999000)},
        {"10001", Decimal(99999999, 3), true, money(0)},          // 1.000.099.989,99
        {"99999", Decimal(999999999, 3), true, money(0)},         // a piece of 999.999,999 too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pieces) + " x " + c.value.toString());
        Record conteo(C::def);
        CountBoxes b;
        b.cantidades = {c.pieces, "3"};
        b.valores = {c.value, Decimal(50000, 3)};
        b.adicionales = {"123456789,99", "", "", "", "", "", ""};
        const CountTotals totals = totalizeCount(conteo, b);
        EXPECT_EQ(totals.refused(), c.refused);
        EXPECT_EQ(totals.refusedRows, c.refused ? std::vector<size_t>{0} : std::vector<size_t>{});
        EXPECT_EQ(totals.rows, (std::vector<Decimal>{c.amount, money(15000)}));
        EXPECT_EQ(conteo.num(C::DENOMINACION_MONTO[0]), c.amount);
        EXPECT_EQ(conteo.num(C::DENOMINACION_CANTIDAD[0]),
                  c.refused ? Decimal::integer(0) : countedAmount(c.pieces).truncated(0));
        EXPECT_EQ(conteo.num(C::DENOMINACION_CANTIDAD[1]), Decimal::integer(3));
        EXPECT_EQ(conteo.num(C::EFECTIVO), c.amount + money(15000) - money(12345678999));
        EXPECT_EQ(conteo.num(C::TOTAL), conteo.num(C::EFECTIVO));
    }
}

TEST(CashCountKeypad, EditsTheFirstTwelveCharactersOfTheBox) {
    ControlDef def{.name = "txtCantidad", .kind = ControlKind::TextBox};
    Control box(def);
    for (char k : std::string("12,5")) keypadAppend(box, k);
    EXPECT_EQ(box.text, "12,5");
    keypadCorrect(box);
    EXPECT_EQ(box.text, "12,");
    keypadClear(box);
    EXPECT_EQ(box.text, "");
    keypadCorrect(box);
    EXPECT_EQ(box.text, "");

    struct Case {
        const char* before;
        char key;   // 0: the correction key
        const char* after;
    } cases[] = {
        {"123456789012", '3', "123456789012"},
        {"123456789012345", '3', "123456789012"},
        {"123456789012345", 0, "12345678901"},
        {" 5", '3', " 3"},
        {" 5", 0, " 5"},
        {"1 5", 0, "1 5"},
        {"1 5", '2', "1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + (c.key ? std::string(1, c.key) : "Corregir"));
        box.text = c.before;
        if (c.key)
            keypadAppend(box, c.key);
        else
            keypadCorrect(box);
        EXPECT_EQ(box.text, c.after);
    }
}

// Twelve denominations in the report's order, boxes 01 to 03 (03
// deactivated), box 02 using the series of box 01; three printers.
void countFixture(Fixture& f, int todasLasCajas = 1) {
    company(f);
    f.clock.set({2024, 3, 5, 18, 30, 15, 42});
    const char* names[] = {"100", "50", "20", "10", "5", "2", "1", "0,50", "0,25", "0,125", "0,10", "0,05"};
    const char* values[] = {"100", "50", "20", "10", "5", "2", "1", "0.5", "0.25", "0.125", "0.10", "0.05"};
    std::string json = R"({"DENOMINACIONES": [)";
    for (int i = 0; i < 12; ++i)
        json += std::string(i ? "," : "") + R"({"CODIGO": ")" + (i < 9 ? "0" : "") + std::to_string(i + 1) +
                R"(", "NOMBRE": ")" + names[i] + R"(", "VALOR": ")" + values[i] + R"("})";
    json += R"(], "CAJAS": [
        {"CAJA": "01", "NOMBRE": "CAJA PRINCIPAL", "SERIE": "01", "IMPRESORA": "004", "IMPRESORA-CIERRE": "002"},
        {"CAJA": "02", "NOMBRE": "BARRA", "SERIE": "01", "IMPRESORA": "009", "IMPRESORA-CIERRE": "003"},
        {"ESTATUS": "1", "CAJA": "03", "NOMBRE": "TERRAZA", "SERIE": "03"}],
      "IMPRESORAS": [
        {"IMPRESORA": "001", "NOMBRE": "COCINA", "COMANDO": "IMPRIMIR.BAT COCINA"},
        {"IMPRESORA": "002", "NOMBRE": "OFICINA", "COMANDO": "IMPRIMIR.BAT", "COMANDO-FINAL": "/COPIAS:1"},
        {"IMPRESORA": "003", "NOMBRE": "BARRA"},
        {"ESTATUS": "1", "IMPRESORA": "004", "NOMBRE": "VIEJA"}]})";
    f.load(json);
    if (!f.store->create(C::def)) throw std::runtime_error("cannot create CONTEODINERO");
    f.session.regUsrPar.setNum(layout::USUARIOS::TODAS_LAS_CAJAS, todasLasCajas);
    f.session.reg07Par.setNum(layout::CAJAS::CAJA, 2);
}

Form& openCount(Fixture& f) {
    f.host.start("FRMCONTARDINERO");
    return *f.host.top();
}

// Chooses list entry `entry` of cmbCaja, answering the delete question
// when the box has a saved count.
void chooseBox(Fixture& f, int entry, std::optional<MsgAnswer> deleteIt = std::nullopt) {
    if (deleteIt) f.host.answerNext(*deleteIt);
    f.host.select("cmbCaja", entry);
}

TEST(CashCountScreen, OpensWithOneRowPerDenominationAndTheLists) {
    Fixture f;
    countFixture(f, 0);
    Form& form = openCount(f);
    EXPECT_TRUE(form.c("txtCantidad", 12).visible);
    EXPECT_FALSE(form.c("txtCantidad", 13).visible);
    EXPECT_EQ(form.c("btnDenominacion", 10).caption, "0,125");
    EXPECT_EQ(form.c("cmbCaja").items, (std::vector<std::string>{"<NINGUNA>", "BARRA"}));
    EXPECT_EQ(form.c("cmbImpresoraCierre").items, (std::vector<std::string>{"COCINA", "OFICINA", "BARRA"}));
    EXPECT_EQ(form.focused()->name(), "cmbCaja");
    f.host.click("btnSalir");

    f.session.regUsrPar.setNum(layout::USUARIOS::TODAS_LAS_CAJAS, 1);
    EXPECT_EQ(openCount(f).c("cmbCaja").items,
              (std::vector<std::string>{"<NINGUNA>", "CAJA PRINCIPAL", "BARRA"}));
}

// A box counted on the screen, saved, printed: the report shows the count as
// saved, the shortfall with its sign, and goes to the printer chosen.
TEST(CashCountScreen, SavesTheCountAndPrintsItsReport) {
    Fixture f;
    countFixture(f);
    Form& form = openCount(f);
    chooseBox(f, 2);
    EXPECT_TRUE(f.host.messages.empty());   // no saved count: no question
    EXPECT_EQ(form.keptItem("CAJA-GLOBAL-EXTERNAL"), "02");
    EXPECT_EQ(form.c("cmbImpresoraCierre").listIndex, 2);
    EXPECT_EQ(form.focused()->name(), "txtCantidad");

    const char* pieces[] = {"1", "", "2", "3", "", "", "5", "4", "", "3", "", "7"};
    for (int n = 1; n <= 12; ++n) typeInto(f.host, "txtCantidad", n, pieces[n - 1]), f.host.key(keys::Enter);
    EXPECT_EQ(form.focused()->name(), "txtAdicional");
    const char* extras[] = {"200", "1.234,50", "20", "", "", "", "10"};
    for (int i = 0; i < 7; ++i) typeInto(f.host, "txtAdicional", i + 1, extras[i]);
    f.host.select("cmbImpresoraCierre", 1);
    EXPECT_EQ(form.c("txtMonto", 10).text, "0,37");
    EXPECT_EQ(form.c("lblEfectivo").text, "-22,28");
    EXPECT_EQ(form.c("lblDivisas").text, "10,00");
    EXPECT_EQ(form.c("lblTotal").text, "1.587,22");

    f.host.answerNext(MsgAnswer::Ok);
    f.host.answerNext(MsgAnswer::Yes);
    f.host.click("btnAceptar");
    ASSERT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.host.messages[0].text, "Conteo actualizado correctamente!");
    EXPECT_EQ(f.host.messages[1].text, "Desea Imprimir el Conteo de Dinero?");
    EXPECT_EQ(f.host.messages[1].defaultAnswer, MsgAnswer::No);
    EXPECT_TRUE(isGolden(f.dir / "REPORTES" / "CONTEO.TXT", "CONTEO.TXT"));
    EXPECT_EQ(f.commands.lines, std::vector<std::string>{"IMPRIMIR.BAT REPORTES\\CONTEO.TXT /COPIAS:1"});
    const auto saved = f.read(C::def, "02");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->num(C::EFECTIVO), money(-2228));

    // A second Aceptar replaces the record just added.
    typeInto(f.host, "txtAdicional", 1, "0");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.answerNext(MsgAnswer::No);
    f.host.click("btnAceptar");
    EXPECT_EQ(f.all(C::def).size(), 1u);
    EXPECT_EQ(f.read(C::def, "02")->num(C::FONDO_FIJO), money(200000));   // "200" and the "0" typed
}

TEST(CashCountScreen, ChoosingABoxLoadsItsSavedCountAndClearsTheRest) {
    Fixture f;
    countFixture(f);
    Record saved(C::def);
    saved.setText(C::CAJA, "01");
    saved.setNum(C::DENOMINACION_CANTIDAD[1], 12345);
    saved.setNum(C::DENOMINACION_CANTIDAD[11], 4);
    saved.setNum(C::FONDO_FIJO, money(5000));
    saved.setNum(C::OTROS, money(123456));
    saved.setNum(C::EFECTIVO, money(999999));   // recomputed, never shown as saved
    f.write(saved);
    Form& form = openCount(f);
    // Box 02 first, with typing in rows 1 and 3.
    chooseBox(f, 2);
    typeInto(f.host, "txtCantidad", 1, "9");
    typeInto(f.host, "txtCantidad", 3, "8");
    chooseBox(f, 1, MsgAnswer::No);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "Desea Borrar el Conteo de Dinero?");
    EXPECT_EQ(form.c("txtCantidad", 1).text, "");
    EXPECT_EQ(form.c("txtCantidad", 2).text, "12345");
    EXPECT_EQ(form.c("txtCantidad", 3).text, "");
    EXPECT_EQ(form.c("txtCantidad", 12).text, "4");
    EXPECT_EQ(form.c("txtMonto", 2).text, "617.250,00");
    EXPECT_EQ(form.c("txtAdicional", 1).text, "50,00");
    EXPECT_EQ(form.c("txtAdicional", 5).text, "");
    EXPECT_EQ(form.c("txtAdicional", 6).text, "1.234,56");
    EXPECT_EQ(form.c("lblEfectivo").text, "617.200,20");
    EXPECT_EQ(form.c("cmbImpresoraCierre").listIndex, 1);
    EXPECT_EQ(form.focused()->name(), "txtCantidad");
}

// After the count is deleted, and before any choice, Aceptar saves nothing:
// never another box's count, never box 00.
TEST(CashCountScreen, AceptarNeedsABoxChosenSinceTheLastDeletion) {
    Fixture f;
    countFixture(f);
    for (const char* box : {"01", "02"}) {
        Record saved(C::def);
        saved.setText(C::CAJA, box);
        saved.setNum(C::FONDO_FIJO, money(100));
        f.write(saved);
    }
    Form& form = openCount(f);
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    chooseBox(f, 1, MsgAnswer::Yes);
    EXPECT_FALSE(f.read(C::def, "01"));
    EXPECT_EQ(form.c("cmbCaja").listIndex, 0);
    EXPECT_EQ(form.focused()->name(), "cmbCaja");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    chooseBox(f, 0);
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    std::vector<std::string> texts;
    for (const Message& m : f.host.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Seleccione la caja a contar!", "Desea Borrar el Conteo de Dinero?",
                                               "Seleccione la caja a contar!", "Seleccione la caja a contar!"}));
    const auto left = f.all(C::def);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].text(C::CAJA), "02");
    EXPECT_EQ(left[0].num(C::FONDO_FIJO), money(100));
}

// 999999999999 typed as Bs. 100 pieces beside a fixed fund of
// 123.456.789,99: the amount is refused in the cashier's words, its box
// emptied and left out of the totals, and nothing is saved by the Aceptar
// that met it; the count saved next is the one on the screen, and opened
// again it shows what was saved and saves the same bytes.
TEST(CashCountScreen, AnAmountTheCountCannotKeepIsRefusedAndTheCountLoadsBackAsSaved) {
    // The count without the refused row: 3 pieces of Bs. 50 less the fund
    // (as typed, or as loaded).
    const auto showsTheCount = [](Form& form, const char* fund) {
        const std::tuple<const char*, int, const char*> shown[] = {
            {"txtCantidad", 1, ""},       {"txtMonto", 1, "0,00"},
            {"txtCantidad", 2, "3"},      {"txtMonto", 2, "150,00"},
            {"txtAdicional", 1, fund},
            {"lblEfectivo", 0, "-123.456.639,99"}, {"lblTotal", 0, "-123.456.639,99"}};
        for (const auto& [name, index, text] : shown) EXPECT_EQ(form.c(name, index).text, text) << name << index;
    };
    for (bool tapAnotherBox : {true, false}) {
        SCOPED_TRACE(tapAnotherBox ? "another box tapped" : "Aceptar tapped");
        Fixture f;
        countFixture(f);
        Form* form = &openCount(f);
        chooseBox(f, 1);
        typeInto(f.host, "txtCantidad", 2, "3");
        typeInto(f.host, "txtAdicional", 1, "123456789,99");
        typeInto(f.host, "txtCantidad", 1, "999999999999");
        f.host.answerNext(MsgAnswer::Ok);
        if (tapAnotherBox)
            f.host.focus("txtCantidad", 3);
        else
            f.host.click("btnAceptar");
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text, "Monto excede el tamaño del campo!");
        EXPECT_TRUE(f.all(C::def).empty());
        EXPECT_EQ(form->focused(), &form->c("txtCantidad", 1));
        showsTheCount(*form, "123456789,99");

        f.host.answerNext(MsgAnswer::Ok);
        f.host.answerNext(MsgAnswer::No);
        f.host.click("btnAceptar");
        EXPECT_EQ(f.host.messages.back().text, "Desea Imprimir el Conteo de Dinero?");
        const auto saved = f.read(C::def, "01");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->num(C::DENOMINACION_CANTIDAD[0]), Decimal::integer(0));
        EXPECT_EQ(saved->num(C::DENOMINACION_MONTO[0]), money(0));
        EXPECT_EQ(saved->num(C::DENOMINACION_CANTIDAD[1]), Decimal::integer(3));
        EXPECT_EQ(saved->num(C::DENOMINACION_MONTO[1]), money(15000));
        EXPECT_EQ(saved->num(C::FONDO_FIJO), money(12345678999));
        EXPECT_EQ(saved->num(C::EFECTIVO), money(15000 - 12345678999));
        EXPECT_EQ(saved->num(C::TOTAL), money(15000 - 12345678999));

        f.host.click("btnSalir");
        form = &openCount(f);
        chooseBox(f, 1, MsgAnswer::No);
        showsTheCount(*form, "123.456.789,99");
        f.host.answerNext(MsgAnswer::Ok);
        f.host.answerNext(MsgAnswer::No);
        f.host.click("btnAceptar");
        EXPECT_EQ(f.read(C::def, "01")->bytes(), saved->bytes());
        for (const Message& m : f.host.messages) EXPECT_EQ(m.text.find("DENOMINACION"), std::string::npos) << m.text;
    }
}

TEST(CashCountScreen, TheKeypadEditsTheBoxLastEntered) {
    Fixture f;
    countFixture(f);
    Form& form = openCount(f);
    f.host.click("btnNumero", 1);   // no box entered yet: nothing
    chooseBox(f, 2);
    f.host.click("btnDenominacion", 3);
    for (int key : {1, 2, 11, 5}) f.host.click("btnNumero", key);
    EXPECT_EQ(form.c("txtCantidad", 3).text, "12,5");
    f.host.click("btnBorrar");
    EXPECT_EQ(form.c("txtCantidad", 3).text, "12,");
    f.host.click("btnAdicional", 7);
    f.host.click("btnNumero", 10);
    EXPECT_EQ(form.c("txtAdicional", 7).text, "0");
    f.host.click("btnBorrarTodo");
    EXPECT_EQ(form.c("txtAdicional", 7).text, "");
    EXPECT_EQ(form.c("txtMonto", 3).text, "240,00");   // 12 x 20,00 totalled when the box was left
}

TEST(CashCountScreen, ASaveThatFailsWritesNothingAndSaysSo) {
    for (bool failCommit : {false, true}) {
        SCOPED_TRACE(failCommit ? "commit refused" : "write refused");
        Fixture f;
        countFixture(f);
        FailingStore faulty(*f.store);
        Runtime rt(f.host, faulty, f.session, f.clock, f.paths, f.commands);
        f.host.attach(rt);
        f.host.start("FRMCONTARDINERO");
        chooseBox(f, 2);
        typeInto(f.host, "txtCantidad", 1, "3");
        if (failCommit)
            faulty.failCommit();
        else
            faulty.failChange(1);
        f.host.answerNext(MsgAnswer::Ok);
        f.host.click("btnAceptar");
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text, "Problemas al agregar conteo de dinero!");
        EXPECT_TRUE(f.all(C::def).empty());
        EXPECT_EQ(f.host.top()->c("txtCantidad", 1).text, "3");
        f.host.stop();
    }
}

// A saved count whose deletion the store refuses stays, and the cashier
// hears so (the delete's status is looked at before the file is closed).
TEST(CashCountScreen, ADeletionThatFailsKeepsTheCountAndSaysSo) {
    Fixture f;
    countFixture(f);
    Record saved(C::def);
    saved.setText(C::CAJA, "01");
    saved.setNum(C::FONDO_FIJO, money(100));
    f.write(saved);
    FailingStore faulty(*f.store);
    Runtime rt(f.host, faulty, f.session, f.clock, f.paths, f.commands);
    f.host.attach(rt);
    openCount(f);
    faulty.failChange(1);
    f.host.answerNext(MsgAnswer::Yes);   // Desea Borrar el Conteo de Dinero?
    f.host.answerNext(MsgAnswer::Ok);
    chooseBox(f, 1);
    ASSERT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.host.messages[1].text, "Problemas al eliminar conteo dinero!");
    EXPECT_TRUE(f.read(C::def, "01"));
    f.host.stop();
}

TEST(CashCountScreen, EscapeOrSalirLeaveWithoutSaving) {
    for (const char* box : {"txtCantidad", "txtAdicional", ""}) {
        SCOPED_TRACE(box);
        Fixture f;
        countFixture(f);
        openCount(f);
        chooseBox(f, 2);
        typeInto(f.host, "txtCantidad", 1, "3");
        if (*box) {
            f.host.focus(box, 1);
            f.host.key(keys::Escape);
        } else {
            f.host.click("btnSalir");
        }
        EXPECT_TRUE(f.host.openForms().empty());
        EXPECT_TRUE(f.all(C::def).empty());
    }
}

// The data server lost while the count is typed, its connections open: the
// save finds it gone at its first statement (the report printer's read,
// made before anything is written), the cashier hears so, and no count is
// written.
TEST(CashCountScreen, AServerLostWhileTheCountIsTypedIsNamed) {
    const std::vector<testing::OutageCase<Fixture>> cases = {
        {"saving the count", "",
         [](Runtime&, Fixture& f) {
             f.host.click("btnAceptar");
             return std::string();
         },
         testing::serverLostAt("IMPRESORAS"),
         [](Runtime&, Fixture& f) {
             openCount(f);
             chooseBox(f, 2);
             typeInto(f.host, "txtCantidad", 1, "1");
         },
         [](Fixture& f) { EXPECT_TRUE(f.all(C::def).empty()); }},
        {"deleting the saved count", R"({"CONTEODINERO": [{"CAJA": "01", "FONDO-FIJO": "1.00"}]})",
         [](Runtime&, Fixture& f) {
             f.host.answer(MsgAnswer::Yes);
             return std::string();
         },
         testing::serverLostAt("CONTEODINERO"),
         [](Runtime&, Fixture& f) {
             openCount(f);
             chooseBox(f, 1);
             ASSERT_EQ(f.host.pendingMessage()->text, "Desea Borrar el Conteo de Dinero?");
         },
         [](Fixture& f) { EXPECT_TRUE(f.read(C::def, "01")); }},
    };
    testing::expectEachNamesTheLostServer(cases, testing::formFixtures([](Fixture& f) { countFixture(f); }),
                                          testing::LostServer::WhileIdle);
}

// The data server lost as the count is saved: the cashier hears so, and no
// count is written.
TEST(CashCountScreen, AServerLostAsTheCountIsSavedIsNamed) {
    std::string why;
    const auto outage = test_support::ServerOutage::prepare(why);
    if (!outage) GTEST_SKIP() << "no server to take away: " << why;
    Fixture f(outage->conninfo());
    countFixture(f);
    const auto shown = testing::runLosingServerAtBegin<Fixture>(*outage, f, [](Runtime&, Fixture& f) {
        openCount(f);
        chooseBox(f, 2);
        typeInto(f.host, "txtCantidad", 1, "1");
        f.host.click("btnAceptar");
        return std::string();
    });
    EXPECT_EQ(shown, std::vector<std::string>{testing::kServerLost + " No se cambió nada."});
    EXPECT_TRUE(f.all(C::def).empty());
}

} // namespace
} // namespace ludramek
