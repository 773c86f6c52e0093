// The cash close screen: opening, choosing a box, the X and Z runs with their
// reports, printing and fiscal commands, and what each leaves in the files.
#include "forms/close/close_screen.h"
#include "app/calls/common.h"
#include "app/calls/reports.h"
#include "data/layouts/cierres.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/usuarios.h"
#include "forms/common/fiscal_report.h"
#include "forms/close/testing/close_day.h"
#include "forms/testing/calls.h"
#include "forms/testing/stand_in_forms.h"

#include <gtest/gtest.h>
#include <fstream>
#include <optional>

namespace ludramek {
namespace {

using namespace close_testing;
namespace fs = std::filesystem;
namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;
namespace I = layout::IMPRESORAS;
namespace CO = layout::CONSECUTIVOS;

// Holds one day's store, host and session in f, rebuilt for each test. A test adjusts the session
// or records first, opens the screen with open(), queues its answers, clicks, then checks
// messages, command lines and stored records.
class CloseScreenTest : public ::testing::Test {
protected:
    // Any text other than "CORTE Z" opens the X close. A second open() in one test destroys the
    // earlier call before making the new one.
    void open(const char* tipo) {
        const auto kind = std::string_view(tipo) == "CORTE Z" ? CloseCall::Kind::Z : CloseCall::Kind::X;
        call.emplace(f, CloseCall::Request{.kind = kind});
    }
    // Looks the control up on the form now on top, so it serves only while the close screen is
    // open.
    Control& c(const std::string& name) { return f.host.top()->c(name); }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const Message& m : f.host.messages) out.push_back(m.text);
        return out;
    }

    // Declared before call, which is built on it: members are destroyed in reverse order, so the
    // call goes first.
    CloseScreenDay f;
    std::optional<testing::CallUnderTest<CloseCall>> call;
};

TEST_F(CloseScreenTest, OpeningListsTheBoxesAndPrintersTheUserMayUse) {
    open("CORTE Z");
    EXPECT_EQ(f.host.top()->title, "CORTE Z             ");
    EXPECT_EQ(c("lblFecha").text, "05/03/2024");
    ASSERT_EQ(c("cmbCaja").items.size(), 3u);   // <NINGUNA>, 01, 02; not the deactivated 03
    // The box code sits at offset 100, beyond the visible text: 9 characters of <NINGUNA>, 90
    // blanks and one more blank come before "00". The next check reads "01" from the same offset.
    EXPECT_EQ(c("cmbCaja").items[0], std::string("<NINGUNA>") + std::string(90, ' ') + " 00");
    EXPECT_EQ(c("cmbCaja").items[1].substr(100), "01");
    EXPECT_EQ(c("cmbImpresoraCierre").items.size(), 3u);
    EXPECT_TRUE(c("btnSoloReporteZ").visible);
    // Visible for a Z close but disabled, because no box has been chosen yet.
    EXPECT_FALSE(c("btnSoloReporteZ").enabled);
    EXPECT_FALSE(c("btnSoloReporteX").visible);
    EXPECT_FALSE(c("TxtPorcentajeTumbarMesonero").visible);
    f.host.click("btnSalir");
    EXPECT_FALSE(f.host.running());

    // A user of one box at a workstation that hides the amounts, closing blind.
    f.session.regUsrPar.setNum(U::TODAS_LAS_CAJAS, 0);
    f.session.reg07Par.setNum(C::OPCION_208, 0);
    f.session.regUsrPar.setNum(U::OCULTA_VALORES_COMPUTADOR, 1);
    open("CORTE X");
    // One entry fewer than the three above: clearing TODAS_LAS_CAJAS leaves the user a single box.
    EXPECT_EQ(c("cmbCaja").items.size(), 2u);
    EXPECT_FALSE(c("lblTotal").visible);
    EXPECT_FALSE(c("FrameDiferencias").visible);
    EXPECT_FALSE(c("cmbImpresoraCierre").visible);
    // The fixture sets this switch to 1 and the test never changes it, so the screen itself
    // cleared it in the session's user record.
    EXPECT_EQ(f.session.regUsrPar.sw(U::VE_MONTOS_CIERRE), 0);
}

TEST_F(CloseScreenTest, ChoosingABoxShowsItsValues) {
    open("CORTE X");
    // Entry 0 is <NINGUNA>, so index 1 is box 01.
    f.host.select("cmbCaja", 1);
    EXPECT_EQ(c("lblTotal").text, "143,00");          // 116.00 + 40.00 - 13.00 of expenses
    // The 140,00 of lblEfectivoCaja less 156.00 (116.00 + 40.00) leaves 16.00 short. Expenses do
    // not enter here, and the minus sign trails the amount.
    EXPECT_EQ(c("lblEfectivoDiferencia").text, "16,00-");
    EXPECT_EQ(c("lblEfectivoDiferencia").fore, colors::Red);
    EXPECT_EQ(c("lblNroNoCobrados").text, "001");
    EXPECT_EQ(c("lblEfectivoCaja").text, "140,00");
    EXPECT_EQ(c("cmbImpresoraCierre").listIndex, 1);   // the box's close printer 002
    // The choice is also left in items kept by the form, with two-character codes: printer 001 is
    // kept as "01".
    EXPECT_EQ(f.host.top()->keptItem("CAJA-GLOBAL-EXTERNAL"), "01");
    EXPECT_EQ(f.host.top()->keptItem("IMPRESORA-PARA-CORTESXZ"), "01");   // box 01's fiscal printer 001
    EXPECT_TRUE(c("btnSoloReporteX").enabled);
}

TEST_F(CloseScreenTest, AnXCloseReportsPrintsAndSendsTheFiscalXWritingNothing) {
    const auto before = f.all(T::def).size();
    open("CORTE X");
    f.host.select("cmbCaja", 1);
    // Answers are queued before the click because the questions come up while the click is still
    // being handled.
    f.host.answerNext(MsgAnswer::Yes);
    f.host.click("btnAceptar");
    EXPECT_FALSE(f.host.running());
    EXPECT_EQ(messages(), std::vector<std::string>{"Está Seguro de Imprimir el CORTE X del Sistema?"});
    EXPECT_TRUE(fs::exists(f.dir / "REPORTES" / "CI-00000012.TXT"));
    // Order matters in this comparison: the system report goes to printer 002 first, then the
    // fiscal X to printer 001, with no second question.
    EXPECT_EQ(f.commands.lines, (std::vector<std::string>{"IMPRIMIR.BAT EPSON REPORTES\\CI-00000012.TXT",
                                                          describeCommand({"BIXOLON.EXE", {"SendCmd(I0X)"}})}));
    EXPECT_EQ(f.all(T::def).size(), before);
    EXPECT_TRUE(f.all(layout::CIERRES::def).empty());
    // The report took its file name from this counter without advancing it, so 12 is still the
    // number of the next close.
    EXPECT_EQ(f.read(CO::def, "01")->text(CO::CONTADOR_CIERRE[0]), "00000012");
}

TEST_F(CloseScreenTest, AZCloseMovesTheDayAndAdvancesTheCounter) {
    // The expenses report form writes its file; the products report form
    // leaves none, so nothing of it is printed.
    testing::StandIns reports{{"FRMREPGASTOS",
                               [this](Form&) { std::ofstream(f.dir / "REPORTES" / "GASTOS.TXT") << "gastos\r\n"; }},
                              {"FRMREPVENTASPRODUCTOS", nullptr}};
    f.session.reg07Par.setNum(C::CIERRE_GASTOS, 1);
    f.session.reg07Par.setNum(C::CIERRE_VENTAS_PRODUCTOS, 1);
    open("CORTE Z");
    f.host.select("cmbCaja", 1);
    // One answer for each of the six messages, in order: print, two notices, delete the sales,
    // success, fiscal Z. The text of the two notices is not checked below.
    for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Yes})
        f.host.answerNext(a);
    f.host.click("btnAceptar");
    EXPECT_FALSE(f.host.running());
    const auto shown = messages();
    // The form that left no file tells why itself (here: it says nothing).
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown.front(), "Está Seguro de Imprimir el CORTE Z del Sistema?");
    EXPECT_EQ(shown[shown.size() - 3], "Desea Borrar Ventas e Inicializar la Caja?");
    EXPECT_EQ(shown[shown.size() - 2], "Ventas Borradas y Caja Inicializada con Exito!");
    EXPECT_EQ(shown.back(), "Está Seguro de realizar el CORTE Z de la Impresora?");
    // Product sales opens before expenses, and both receive the chosen box.
    ASSERT_EQ(reports.names(), (std::vector<std::string>{"FRMREPVENTASPRODUCTOS", "FRMREPGASTOS"}));
    EXPECT_TRUE(reports.opened[0].request<ProductSalesCall>().batch);
    EXPECT_EQ(reports.opened[0].request<ProductSalesCall>().cashBox, "01");
    EXPECT_EQ(reports.opened[1].request<BoxReportCall>().cashBox, "01");
    // Product sales left no file, so it has no print line; the fiscal Z comes after the printed
    // reports.
    EXPECT_EQ(f.commands.lines, (std::vector<std::string>{"IMPRIMIR.BAT EPSON REPORTES\\CI-00000012.TXT",
                                                          "IMPRIMIR.BAT EPSON REPORTES\\GASTOS.TXT",
                                                          describeCommand({"BIXOLON.EXE", {"SendCmd(I0Z)"}})}));
    EXPECT_EQ(f.all(layout::HISTORICO_T::def).size(), 3u);
    EXPECT_EQ(f.all(layout::CIERRES::def).at(0).trimmed(layout::CIERRES::USUARIO), "CARMEN PEREZ");
    // The counter moves to 13 only for the next close: this one's report was printed as
    // CI-00000012.
    EXPECT_EQ(f.read(CO::def, "01")->text(CO::CONTADOR_CIERRE[0]), "00000013");
}

// The counters record is read, not held, while the report prints and the
// question waits: another workstation can take its numbers meanwhile.
TEST_F(CloseScreenTest, TheCountersAreFreeWhileTheQuestionWaits) {
    open("CORTE Z");
    f.host.select("cmbCaja", 1);
    f.host.answerNext(MsgAnswer::Yes);
    // Only the first question has an answer queued, so the run stops at the next one and the click
    // returns with that message pending.
    f.host.click("btnAceptar");
    ASSERT_NE(f.host.pendingMessage(), nullptr);
    ASSERT_EQ(f.host.pendingMessage()->text, "Desea Borrar Ventas e Inicializar la Caja?");
    // A second store on the same folder plays the other workstation.
    auto other = Store::openFolder(f.store->folder())->connect(CO::def);
    other->open(OpenMode::InputOutput);
    Record counters(CO::def);
    counters.setText(CO::CLAVE, "01");
    other->read(counters);
    // Status "00" is a successful read, which shows that the waiting run holds no lock on the
    // record.
    EXPECT_EQ(other->status(), "00");
    // Closed before the run resumes, since the Z still has to advance this same record.
    other->close();
    f.host.answerNext(MsgAnswer::Ok);
    f.host.answerNext(MsgAnswer::No);
    // Answers the pending question and lets the run go on; it then uses the two answers queued
    // above, Ok for the success notice and No for the fiscal Z.
    f.host.answer(MsgAnswer::Yes);
    EXPECT_EQ(messages().at(messages().size() - 2), "Ventas Borradas y Caja Inicializada con Exito!");
    // Refusing the fiscal Z does not undo the close: the counter has already advanced.
    EXPECT_EQ(f.read(CO::def, "01")->text(CO::CONTADOR_CIERRE[0]), "00000013");
}

TEST_F(CloseScreenTest, RunsThatStopBeforeTheQuestionOrAtThePrinterMoveNothing) {
    struct Case {
        const char* name;
        // An index into cmbCaja, not a box code: 0 is <NINGUNA>.
        int box;
        const char* printer;   // the close printer's command
        std::vector<MsgAnswer> answers;
        std::vector<std::string> shown;
    } cases[] = {
        {"NoBoxChosen", 0, "IMPRIMIR.BAT", {MsgAnswer::Ok, MsgAnswer::No},
         {"Montos en Cero(0)!", "Está Seguro de realizar el CORTE Z de la Impresora?"}},
        {"NoPrinterCommand", 1, "", {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::No},
         {"Está Seguro de Imprimir el CORTE Z del Sistema?", "Comandos de impresora inválidos!",
          "Está Seguro de realizar el CORTE Z de la Impresora?"}},
    };
    // The cases share one fixture, so each rewrites the printer's command and clears the messages.
    // In both, the fiscal question is still asked after the run stops.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Record p = *f.read(I::def, "002");
        p.setText(I::COMANDO, k.printer);
        f.write(p);
        f.host.messages.clear();
        open("CORTE Z");
        f.host.select("cmbCaja", k.box);
        for (MsgAnswer a : k.answers) f.host.answerNext(a);
        f.host.click("btnAceptar");
        EXPECT_EQ(messages(), k.shown);
        EXPECT_TRUE(f.all(layout::CIERRES::def).empty());
        EXPECT_EQ(f.all(T::def).size(), 5u);
        // The screen may or may not still be open here; leaving it open would carry it into the
        // next case.
        if (f.host.running()) f.host.click("btnSalir");
    }
}

TEST_F(CloseScreenTest, SoloFiscalSendsTheReportAloneAndStaysOpen) {
    open("CORTE Z");
    f.host.select("cmbCaja", 2);   // box 02: an EPSON fiscal printer
    f.host.answerNext(MsgAnswer::Yes);
    f.host.click("btnSoloReporteZ");
    EXPECT_EQ(messages(), std::vector<std::string>{"Esta Seguro de realizar sólo Fiscal Z de la Impresora?"});
    // The fiscal command is the only line: no system report is printed.
    EXPECT_EQ(f.commands.lines, std::vector<std::string>{describeCommand({"ZEPSON.BAT", {}})});
    EXPECT_TRUE(f.host.running());
    EXPECT_TRUE(f.all(layout::CIERRES::def).empty());
}

TEST(FiscalReportCommand, EachModelGetsItsCommand) {
    testing::Fixture f;
    Record cajas(C::def);
    struct Case {
        // Compared with exact case: "bixolon 270" gets no command although "BIXOLON 270" does.
        const char* model;
        bool shared;
        const char* x;   // "" = nothing
        const char* z;
    } cases[] = {
        {"BIXOLON 270", false, "BIXOLON.EXE SendCmd(I0X)", "BIXOLON.EXE SendCmd(I0Z)"},
        {"PP9", true, "CLIENT QOVTEN #SendCmd(I0X)", "CLIENT QOVTEN #SendCmd(I0Z)"},
        {"BMC", false, "", "ZBMC.BAT"},
        {"EPSON", true, "XEPSON.BAT", "ZEPSON.BAT"},
        {"BEMATECH", false, "XBEMATECH.BAT", "ZBEMATECH.BAT"},
        {"bixolon 270", false, "", ""},
        {"<NINGUNA>", false, "", ""},
    };
    Record printer(I::def);
    for (const Case& k : cases) {
        printer.setText(I::MODELO, k.model);
        cajas.setNum(C::FISCAL_COMPARTIDA, k.shared ? 1 : 0);
        for (auto [report, expected] : {std::pair{FiscalReport::X, k.x}, {FiscalReport::Z, k.z}}) {
            const auto command = fiscalReportCommand(printer, report, cajas, f.session);
            std::string got;
            if (command) {
                // Joins program and arguments with blanks; with no command the text stays empty
                // and matches the "" rows.
                got = command->program;
                for (const auto& a : command->args) got += " " + a;
            }
            EXPECT_EQ(got, expected) << k.model;
        }
    }
    // The company's local configuration decides instead of the cash box.
    printer.setText(I::MODELO, "PP9");
    f.session.regEmpPar.setNum(layout::EMPRESAS::USA_CONFIGURACION_LOCAL, 1);
    // The S is character 35, after 34 N's. With the box's own switch at 0, it alone makes PP9 go
    // through CLIENT.
    f.session.configuracionLocal = std::string(34, 'N') + "S";
    cajas.setNum(C::FISCAL_COMPARTIDA, 0);
    EXPECT_EQ(fiscalReportCommand(printer, FiscalReport::Z, cajas, f.session)->program, "CLIENT");
}

} // namespace
} // namespace ludramek
