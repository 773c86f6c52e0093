// Kitchen and voided-line tickets from one order: the files written, byte
// for byte, and what each run changes.
#include "data/testing/failing_store.h"
#include "data/testing/forwarding_store.h"
#include "data/testing/store.h"
#include "data/testing/golden.h"
#include "data/testing/pg_server.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/monitor.h"
#include "data/layouts/pedidos_t.h"
#include "forms/kitchen/testing/kitchen.h"
#include "forms/testing/begin_outage.h"
#include "printing/kitchen/bump_bar.h"
#include "printing/kitchen/printer_send_lock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace ludramek {
namespace {

using kitchentest::KitchenFixture;
namespace K = layout::CONSECUTIVOS;
namespace I = layout::IMPRESORAS;
namespace PR = layout::PEDIDOS_R;

constexpr long long kPabellon = 12000000, kJugo = 12010000, kAsado = 12020000;

void expectGolden(const KitchenFixture& f, const std::string& written, const std::string& goldenName) {
    EXPECT_TRUE(testing::matchesGolden(LUDRAMEK_SOURCE "/forms/kitchen/golden/" + goldenName, f.file(written)))
        << written;
}

void setSent(KitchenFixture& f, long long hora, int slot) {
    f.change(PR::def, f.line(hora).key(), [&](Record& r) {
        r.setNum(slot == 1 ? PR::COMANDA_1_IMPRESA : PR::COMANDA_2_IMPRESA, 1);
    });
}

// The line as the line-delete dialog hands it over.
void removeLine(KitchenFixture& f, long long hora, const std::string& reason) {
    f.request.removedLine->assign(f.line(hora).bytes());
    f.request.removedLine->setText(PR::MOTIVO, reason);
    f.request.authorizer = "SUPERVISOR UNO";
}

// The table's order header deleted, as an order cancel deletes it.
void deleteOrderHeader(KitchenFixture& f) {
    auto orders = f.store->connect(layout::PEDIDOS_T::def);
    orders->open(OpenMode::InputOutput);
    Record header(layout::PEDIDOS_T::def);
    header.setText(layout::PEDIDOS_T::MESA, f.request.table.code.view());
    orders->remove(header);
    ASSERT_TRUE(orders->ok());
}

bool voidedForm(const std::string& form) { return form.find("ANULACION") != std::string::npos; }

// The pabellón sent on slot 1 and the juice on slot 2, the pabellón removed
// (slot-1 form) or the juice (slot-2 form) with a reason.
void prepareRemoval(KitchenFixture& f, const std::string& form) {
    setSent(f, kPabellon, 1);
    setSent(f, kJugo, 2);
    removeLine(f, form == "FRMIMPRIMIRANULACION" ? kPabellon : kJugo, "CLIENTE SE FUE");
}

TEST(KitchenTickets, EveryFormWritesItsTicketsFromTheOneOrder) {
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> cases = {
        {"FRMIMPRIMIRCOMANDA",
         {{"COMANDAS\\02-07-00000123.TXT", "comanda-07.txt"}, {"COMANDAS\\02-03-00000005.TXT", "comanda-03.txt"}}},
        {"FRMIMPRIMIRCOMANDA2", {{"COMANDAS\\02-07-00000123.TXT", "comanda2-07.txt"}}},
        {"FRMIMPRIMIRCOMANDAPRUEBA", {{"COMANDAS\\02-07-00000123.TXT", "prueba-07.txt"}}},
        {"FRMIMPRIMIRCOMANDAPRUEBA2", {{"COMANDAS\\02-07-00000123.TXT", "prueba2-07.txt"}}},
        {"FRMIMPRIMIRANULACION", {{"COMANDAS\\07-00000123.TXT", "anulacion-07.txt"}}},
        {"FRMIMPRIMIRANULACION2", {{"COMANDAS\\07-00000123.TXT", "anulacion2-07.txt"}}},
    };
    for (const auto& [form, files] : cases) {
        SCOPED_TRACE(form);
        KitchenFixture f;
        if (voidedForm(form)) prepareRemoval(f, form);
        f.run(form);
        EXPECT_TRUE(f.notices.empty()) << f.notices.front();
        for (const auto& [written, goldenName] : files) expectGolden(f, written, goldenName);
    }
}

TEST(KitchenTickets, EachFormRunsItsCommandsAndMarksItsSlot) {
    const std::string cocina = "IMPRIMIR.BAT COCINA COMANDAS\\";
    const std::string barra = "IMPRIMIR.BAT BARRA COMANDAS\\";
    struct Case {
        std::string form;
        std::vector<std::string> commands;
        bool waited;
        std::vector<std::array<int, 2>> flags;  // slot 1 and 2 of pabellón, juice, asado after the run
        long long counter3, counter7;
    };
    const std::vector<Case> cases = {
        // Slots 1 and 2: the bar and the kitchen on slot 1, then the juice's slot 2 on the kitchen.
        {"FRMIMPRIMIRCOMANDA",
         {barra + "02-03-00000005.TXT", cocina + "02-07-00000123.TXT /COPIA", cocina + "02-07-00000124.TXT /COPIA"},
         true, {{1, 0}, {1, 1}, {1, 0}}, 6, 125},
        {"FRMIMPRIMIRCOMANDA2", {cocina + "02-07-00000123.TXT"}, true, {{0, 0}, {0, 1}, {0, 0}}, 5, 124},
        {"FRMIMPRIMIRCOMANDAPRUEBA",
         {barra + "02-03-00000005.TXT", cocina + "02-07-00000123.TXT /COPIA"}, true, {{1, 0}, {1, 0}, {1, 0}}, 6, 124},
        {"FRMIMPRIMIRCOMANDAPRUEBA2", {cocina + "02-07-00000123.TXT"}, true, {{0, 0}, {0, 1}, {0, 0}}, 5, 124},
        // Voided lines change no flag; the number comes from the printer's counter.
        {"FRMIMPRIMIRANULACION", {cocina + "07-00000123.TXT"}, false, {{1, 0}, {0, 1}, {0, 0}}, 5, 124},
        {"FRMIMPRIMIRANULACION2", {cocina + "07-00000123.TXT"}, false, {{1, 0}, {0, 1}, {0, 0}}, 5, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        KitchenFixture f;
        if (voidedForm(c.form)) prepareRemoval(f, c.form);
        f.run(c.form);
        std::vector<std::string> lines;
        for (const auto& run : f.commandsRun) {
            lines.push_back(run.line);
            EXPECT_EQ(run.wait, c.waited) << run.line;
        }
        EXPECT_EQ(lines, c.commands);
        const long long horas[] = {kPabellon, kJugo, kAsado};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(f.sent(horas[i], 1), c.flags[i][0]) << "line " << i + 1 << " slot 1";
            EXPECT_EQ(f.sent(horas[i], 2), c.flags[i][1]) << "line " << i + 1 << " slot 2";
        }
        EXPECT_EQ(f.counter(3), c.counter3);
        EXPECT_EQ(f.counter(7), c.counter7);
        EXPECT_NE(kitchen::findKitchenRow(c.form), nullptr);
    }
}

// The four-slot form and the slot-1 test form print every ticket on the two
// fixed ports of one client firm, named exactly; the slot-2 test form, and a
// firm whose name only begins so, print with the printer's own command.
TEST(KitchenTickets, OneClientFirmPrintsOnTwoFixedPorts) {
    const std::string firm = "LA VELA MORENA, C.A.";
    const std::string ticket = "COMANDAS\\02-07-00000123.TXT";
    struct Case {
        std::string form;
        std::string company;
        std::vector<std::string> commands;
    };
    const std::vector<Case> cases = {
        {"FRMIMPRIMIRCOMANDA", firm,
         {"PRINT /D:LPT2 " + ticket, "PRINT /D:LPT3 " + ticket, "PRINT /D:LPT2 COMANDAS\\02-07-00000124.TXT",
          "PRINT /D:LPT3 COMANDAS\\02-07-00000124.TXT"}},
        {"FRMIMPRIMIRCOMANDAPRUEBA", firm, {"PRINT /D:LPT2 " + ticket, "PRINT /D:LPT3 " + ticket}},
        {"FRMIMPRIMIRCOMANDAPRUEBA2", firm, {"IMPRIMIR.BAT COCINA " + ticket}},
        {"FRMIMPRIMIRCOMANDAPRUEBA", firm + " II", {"IMPRIMIR.BAT COCINA " + ticket + " /COPIA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form + " " + c.company);
        KitchenFixture f;
        f.session.regEmpPar.setText(layout::EMPRESAS::NOMBRE, c.company);
        f.change(PR::def, f.line(kJugo).key(), [](Record& r) { r.setNum(PR::IMPRESORA_1, 7); });
        f.run(c.form);
        std::vector<std::string> lines;
        for (const auto& run : f.commandsRun) lines.push_back(run.line);
        EXPECT_EQ(lines, c.commands);
    }
}

// Nothing printed is marked, no number taken: the lines go with the next run.
TEST(KitchenTickets, ATicketThatDidNotPrintLeavesItsLinesUnsentAndItsCounter) {
    struct Case {
        const char* what;
        std::function<void(KitchenFixture&)> setUp;
        std::string message;  // the start of the one message shown ("" none)
        bool fileWritten;
        bool commandRun;
    };
    const store_testing::TempFolder outside;  // a folder beside the installation
    const std::vector<Case> cases = {
        {"failed command", [](KitchenFixture& f) { f.commandResult = {false, "terminó con error 1"}; },
         "La impresora no recibió COMANDAS\\02-07-00000123.TXT: terminó con error 1", true, true},
        {"blank command",
         [](KitchenFixture& f) { f.change(I::def, "007", [](Record& r) { r.setText(I::COMANDO, ""); }); },
         "Comandos de impresora inválidos!", false, false},
        {"no copies",
         [](KitchenFixture& f) { f.change(layout::CAJAS::def, "02", [](Record& r) { r.setNum(layout::CAJAS::COPIAS_COMANDA, 0); }); },
         "Nro. de copias es Cero (0)!", false, false},
        {"no header lines",
         [](KitchenFixture& f) {
             f.change(layout::CAJAS::def, "02", [](Record& r) { r.setNum(layout::CAJAS::LINEAS_ENCABEZADO_COMANDA, 0); });
         },
         "Tamaño del documento inválido!", false, false},
        {"printer missing",
         [](KitchenFixture& f) { f.change(I::def, "007", [](Record& r) { r.setText(I::ESTATUS, "1"); }); },
         "Impresora asignada al producto no existe!", false, false},
        {"counters missing",
         [](KitchenFixture& f) {
             auto file = f.store->connect(K::def);
             file->open(OpenMode::InputOutput);
             file->remove(*f.read(K::def, "01"));
         },
         "Tabla consecutivos no existe!", false, false},
        {"waiter prints no tickets",
         [](KitchenFixture& f) {
             f.change(layout::MESONEROS::def, "003", [](Record& r) { r.setNum(layout::MESONEROS::IMPRIME_COMANDA, 0); });
         },
         "", false, false},
        {"table prints no tickets",
         [](KitchenFixture& f) { f.change(layout::MESAS::def, "05", [](Record& r) { r.setNum(layout::MESAS::IMPRIME_COMANDA, 0); }); },
         "", false, false},
        {"kitchen tickets off",
         [](KitchenFixture& f) { f.session.regEmpPar.setNum(layout::EMPRESAS::COMANDAS_ACTIVAS, 0); }, "", false, false},
        {"cash box missing", [](KitchenFixture& f) { f.request.cashBox = "09"; }, "Caja no existe!", false, false},
        {"cash box code not two digits", [](KitchenFixture& f) { f.request.cashBox = ".."; }, "Caja no existe!",
         false, false},
        {"order missing", [](KitchenFixture& f) { f.request.table.code = "06"; }, "Pedido no existe!", false, false},
        {"item template missing",
         [](KitchenFixture& f) { std::filesystem::remove(*f.paths.resolve("DATA\\RENGLONESCOM02.TXT")); },
         "Formato no existe: DATA\\RENGLONESCOM02.TXT!", false, false},
        {"footer template outside the installation",
         [&outside](KitchenFixture& f) {
             const auto footer = *f.paths.resolve("DATA\\PIEPAGINACOM02.TXT");
             std::filesystem::remove(footer);
             std::ofstream(outside.path / "PIE.TXT") << "@033N12\r\n";
             std::filesystem::create_symlink(outside.path / "PIE.TXT", footer);
         },
         "Formato no existe: DATA\\PIEPAGINACOM02.TXT!", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitchenFixture f;
        c.setUp(f);
        f.run("FRMIMPRIMIRCOMANDA2");
        if (c.message.empty()) {
            EXPECT_TRUE(f.notices.empty()) << f.notices.front();
        } else {
            ASSERT_EQ(f.notices.size(), 1u);
            EXPECT_EQ(f.notices[0], c.message);
        }
        EXPECT_EQ(f.exists("COMANDAS\\02-07-00000123.TXT"), c.fileWritten);
        EXPECT_EQ(!f.commandsRun.empty(), c.commandRun);
        EXPECT_EQ(f.sent(kJugo, 2), 0);
        if (c.what != std::string("counters missing")) {
            EXPECT_EQ(f.counter(7), 123);
        }
    }
}

TEST(KitchenTickets, MissingTableOrWaiterPrintsTheUnknownNameAndStillPrints) {
    KitchenFixture f;
    auto header = f.read(layout::PEDIDOS_T::def, "05");
    header->setNum(layout::PEDIDOS_T::MESONERO, 9);
    f.write(*header);
    f.run("FRMIMPRIMIRCOMANDA2");
    EXPECT_TRUE(f.notices.empty());
    EXPECT_NE(f.file("COMANDAS\\02-07-00000123.TXT").find("MESONERO: 009 ???.."), std::string::npos);
    EXPECT_EQ(f.sent(kJugo, 2), 1);

    // A deactivated waiter is no waiter: its switch stops nothing.
    KitchenFixture g;
    g.change(layout::MESONEROS::def, "003", [](Record& r) {
        r.setText(layout::MESONEROS::ESTADO, "1");
        r.setNum(layout::MESONEROS::IMPRIME_COMANDA, 0);
    });
    g.run("FRMIMPRIMIRCOMANDA2");
    EXPECT_TRUE(g.notices.empty());
    EXPECT_NE(g.file("COMANDAS\\02-07-00000123.TXT").find("MESONERO: 003 ???.."), std::string::npos);
    EXPECT_EQ(g.sent(kJugo, 2), 1);

    // A table that no longer exists prints its code and no stale name.
    KitchenFixture h;
    auto tables = h.store->connect(layout::MESAS::def);
    tables->open(OpenMode::InputOutput);
    tables->remove(*h.read(layout::MESAS::def, "05"));
    ASSERT_TRUE(tables->ok());
    tables->close();
    h.run("FRMIMPRIMIRCOMANDA2");
    EXPECT_TRUE(h.notices.empty());
    EXPECT_NE(h.file("COMANDAS\\02-07-00000123.TXT").find("MESA: 05   ???..\r\n"), std::string::npos);
    EXPECT_EQ(h.sent(kJugo, 2), 1);
}

// Invoice 0200000045 of table 05: the pabellón unsent (kitchen printer 07 on
// slots 1 and 2), the asado sent on slot 2; invoice 0200000046's hallaca.
const char* const kInvoice45 = R"({
 "FACTURAS-T": [{"ESTADO": "A", "DOCUMENTO": "0200000045", "FECHA": 20240304, "MESONERO": 3, "MESA": "05",
                 "TOTAL": "50.00"}],
 "FACTURAS-R": [
  {"DOCUMENTO": "0200000045", "RENGLON": 1, "PRODUCTO": "C01", "DESCRIPCION": "PABELLON", "CANTIDAD": "1.000",
   "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7, "IMPRESORA-2": 7},
  {"DOCUMENTO": "0200000045", "RENGLON": 2, "PRODUCTO": "C02", "DESCRIPCION": "ASADO", "CANTIDAD": "1.000",
   "IMPRIME-COMANDA": 1, "COMANDA-2-IMPRESA": 1, "IMPRESORA-2": 7},
  {"DOCUMENTO": "0200000046", "RENGLON": 1, "PRODUCTO": "C03", "DESCRIPCION": "HALLACA", "CANTIDAD": "1.000",
   "IMPRIME-COMANDA": 1, "IMPRESORA-2": 7}]
})";

TEST(KitchenTickets, AnInvoicesTicketTakesItsLinesDateAndDocumentDigits) {
    namespace FR = layout::FACTURAS_R;
    KitchenFixture f;
    f.load(kInvoice45);
    f.writeFile("DATA\\PIEPAGINACOM02.TXT", "DOC @044A02 @049A02\r\n@002A10\r\n");
    f.source("3");
    f.run("FRMIMPRIMIRCOMANDA2");
    EXPECT_TRUE(f.notices.empty()) << f.notices.front();
    const std::string ticket = f.file("COMANDAS\\02-07-00000123.TXT");
    EXPECT_NE(ticket.find("DOC 45 45\r\n04/03/2024\r\n"), std::string::npos) << ticket;
    EXPECT_NE(ticket.find("PABELLON"), std::string::npos);
    EXPECT_EQ(ticket.find("ASADO"), std::string::npos);   // sent already
    EXPECT_EQ(ticket.find("HALLACA"), std::string::npos); // another document
    EXPECT_EQ(f.read(FR::def, "0200000045001")->sw(FR::COMANDA_2_IMPRESA), 1);
    EXPECT_EQ(f.read(FR::def, "0200000046001")->sw(FR::COMANDA_2_IMPRESA), 0);
    EXPECT_EQ(f.sent(kJugo, 2), 0);  // the table's open order is not touched
}

// Printer 03 has only lines already sent. The slot-1 test form counts an
// invoice's lines whatever their slot-1 flag, so printer 03 still gets its
// ticket, which finds no line: the size check ends the run before printer 07.
// On an order, and on slot 2, the stored flag decides: printer 03 is passed
// over and printer 07 prints.
TEST(KitchenTickets, TheSlotOneTestFormCountsAnInvoicesLinesSentOrNot) {
    namespace FR = layout::FACTURAS_R;
    struct Case {
        std::string form;
        std::string tipoFactura;
        std::vector<std::string> notices;
        std::vector<std::string> commands;
    };
    const std::string printer07 = "IMPRIMIR.BAT COCINA COMANDAS\\02-07-00000123.TXT";
    const std::vector<Case> cases = {
        {"FRMIMPRIMIRCOMANDAPRUEBA", "3", {"Tamaño del documento inválido!"}, {}},
        {"FRMIMPRIMIRCOMANDAPRUEBA", "2", {}, {printer07 + " /COPIA"}},
        {"FRMIMPRIMIRCOMANDAPRUEBA2", "3", {}, {printer07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form + " " + c.tipoFactura);
        KitchenFixture f;
        f.load(kInvoice45);
        // The asado of the invoice and the juice of the order: printer 03, sent.
        f.change(FR::def, "0200000045002", [](Record& r) {
            r.setNum(FR::IMPRESORA_1, 3);
            r.setNum(FR::COMANDA_1_IMPRESA, 1);
            r.setNum(FR::IMPRESORA_2, 3);
        });
        setSent(f, kJugo, 1);
        f.change(PR::def, f.line(kAsado).key(), [](Record& r) { r.setNum(PR::IMPRESORA_1, 0); });
        f.source(c.tipoFactura);
        f.run(c.form);
        EXPECT_EQ(f.notices, c.notices);
        std::vector<std::string> lines;
        for (const auto& run : f.commandsRun) lines.push_back(run.line);
        EXPECT_EQ(lines, c.commands);
        EXPECT_EQ(f.counter(3), 5);
        EXPECT_EQ(f.counter(7), c.commands.empty() ? 123 : 124);
    }
}

// The document's last two digits: 044 on invoice tickets only; 049 on invoice
// tickets only on the four-slot form, on every ticket of the slot-2 form.
TEST(KitchenTickets, DocumentDigitsPrintOnTheTicketsEachFormGivesThemTo) {
    struct Case {
        std::string form;
        std::string tipoFactura;
        std::string golden;
    };
    const std::vector<Case> cases = {
        {"FRMIMPRIMIRCOMANDA", "2", "digitos-comanda-pedido.txt"},
        {"FRMIMPRIMIRCOMANDA", "3", "digitos-comanda-factura.txt"},
        {"FRMIMPRIMIRCOMANDA2", "2", "digitos-comanda2-pedido.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form + " " + c.tipoFactura);
        KitchenFixture f;
        f.load(kInvoice45);
        f.writeFile("DATA\\PIEPAGINACOM02.TXT", "DOC @044A02 @049A02\r\n@002A10\r\n");
        f.change(PR::def, f.line(kJugo).key(), [](Record& r) { r.setNum(PR::IMPRESORA_1, 7); });
        f.source(c.tipoFactura);
        f.run(c.form);
        EXPECT_TRUE(f.notices.empty()) << f.notices.front();
        expectGolden(f, "COMANDAS\\02-07-00000123.TXT", c.golden);
    }
}

// A line of a group of class 1 is printed; the workstation's cash box
// decides whether it shows its quantity.
TEST(KitchenTickets, AGroupLinePrintsWithoutItsQuantityWhenTheCashBoxSaysSo) {
    struct Case {
        int showGroupQuantity;  // CAJAS.OPCION-COMANDA-178 of the workstation
        const char* itemLine;
    };
    for (const Case& c : {Case{1, "001  1.00  JUGO DE PARCHITA\r\n"}, Case{0, "001        JUGO DE PARCHITA\r\n"}}) {
        SCOPED_TRACE(c.showGroupQuantity);
        KitchenFixture f;
        f.change(PR::def, f.line(kJugo).key(), [](Record& r) { r.setNum(PR::MARCA_GRUPO, 1); });
        f.session.reg07Par.setNum(layout::CAJAS::OPCION_COMANDA_178, c.showGroupQuantity);
        f.run("FRMIMPRIMIRCOMANDA2");
        EXPECT_NE(f.file("COMANDAS\\02-07-00000123.TXT").find(c.itemLine), std::string::npos)
            << f.file("COMANDAS\\02-07-00000123.TXT");
        EXPECT_EQ(f.sent(kJugo, 2), 1);
    }
}

// Four-slot tickets from an invoice: lines of a group of class 1 gather as
// abbreviations in one item; a comment line shows no quantity.
TEST(KitchenTickets, FourSlotTicketsAbbreviateGroupLinesAndBlankCommentQuantities) {
    KitchenFixture f;
    f.load(R"({
 "PRODUCTOS": [{"CODIGO": "A", "NOMBRE": "POLLO"}, {"CODIGO": "B", "NOMBRE": "ARROZ", "DESCRIPCION-COMANDA": "ARROZ"},
               {"CODIGO": "C", "NOMBRE": "TAJADAS", "DESCRIPCION-COMANDA": "TAJADAS"},
               {"CODIGO": "N", "NOMBRE": "COMENTARIO"}],
 "FACTURAS-T": [{"ESTADO": " ", "DOCUMENTO": "0200000045", "FECHA": 20240305, "MESONERO": 3, "MESA": "05"}],
 "FACTURAS-R": [
  {"DOCUMENTO": "0200000045", "RENGLON": 1, "PRODUCTO": "A", "DESCRIPCION": "POLLO", "CANTIDAD": "2.000",
   "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7},
  {"DOCUMENTO": "0200000045", "RENGLON": 2, "PRODUCTO": "B", "DESCRIPCION": "ARROZ", "CANTIDAD": "1.000",
   "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7, "MARCA-GRUPO": 1},
  {"DOCUMENTO": "0200000045", "RENGLON": 3, "PRODUCTO": "C", "DESCRIPCION": "TAJADAS", "CANTIDAD": "1.000",
   "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7, "MARCA-GRUPO": 1},
  {"DOCUMENTO": "0200000045", "RENGLON": 4, "PRODUCTO": "N", "DESCRIPCION": "SIN SAL", "CANTIDAD": "1.000",
   "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7}]
})");
    f.writeFile("DATA\\RENGLONESCOM02.TXT", "@101A03|@104N06|@103A20|\r\n");
    f.source("3");
    f.session.reg07Par.setNum(layout::CAJAS::OPCION_COMANDA_279, 1);
    f.change(layout::CAJAS::def, "02", [](Record& r) { r.setNum(layout::CAJAS::LINEAS_RENGLONES_COMANDA, 1); });
    f.run("FRMIMPRIMIRCOMANDA");
    EXPECT_TRUE(f.notices.empty()) << f.notices.front();
    const std::string ticket = f.file("COMANDAS\\02-07-00000123.TXT");
    EXPECT_NE(ticket.find("001| 2.00 |POLLO               |\r\n"
                          "   |      |ARR TAJ             |\r\n"
                          "003|      |SIN SAL             |\r\n"),
              std::string::npos)
        << ticket;
}

// The data server lost while an invoice's kitchen tickets go out (at the
// printer's send lock, while the ticket prints, as its unit of work begins
// or as its lines are marked sent): the cashier is told so and that the
// tickets go at the next start (the invoice's own step says, in place of
// "No se cambió nada.", that the invoice stands); nothing escapes the pass,
// no line is marked, and a ticket that went out keeps its number (the next
// ticket takes the next one) while one that did not leaves the counter as
// it was.
TEST(KitchenTickets, AServerLostDuringAnInvoicesTicketsIsNamedAndTheInvoiceStands) {
    namespace FR = layout::FACTURAS_R;
    const std::string kept = " No se cambió nada. Sus comandas se enviarán al entrar de nuevo.";
    enum class Lost { AtOpening, WhilePrinting, AtBegin, AtOpeningInUnit };
    const struct {
        Lost when;
        const char* file;   // the file whose opening meets the server gone
        std::string message;
        int counter;        // the printer's counter after the run
    } cases[] = {
        {Lost::AtOpening, "BLOQUEO-COMANDAS",
         "Problemas con BLOQUEO-COMANDAS: sin conexión con el servidor de datos!" + kept, 123},
        {Lost::WhilePrinting, "", testing::kServerLost + kept, 124},   // the marks' unit of work begins first
        {Lost::AtBegin, "", testing::kServerLost + kept, 123},         // the number's unit of work
        {Lost::AtOpeningInUnit, "FACTURAS-R",
         "Problemas con FACTURAS-R: sin conexión con el servidor de datos!" + kept, 124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.when));
        std::string why;
        const auto outage = test_support::ServerOutage::prepare(why);
        if (!outage) GTEST_SKIP() << "no server to take away: " << why;
        KitchenFixture f(outage->conninfo());
        f.load(kInvoice45);
        f.source("3");
        const auto losing = c.when == Lost::AtBegin
                                ? outage->awayAtBegin(*f.store)
                                : outage->awayAtConnect(*f.store, c.file, c.when == Lost::AtOpeningInUnit);
        kitchen::KitchenEnv env = f.env(*losing);
        if (c.when == Lost::WhilePrinting) {
            env.print = [&, print = env.print](std::string_view command, std::string_view file,
                                               std::string_view final, bool wait) {
                outage->away();
                return print(command, file, final, wait);
            };
        }
        kitchen::runKitchenRow(*kitchen::findKitchenRow("FRMIMPRIMIRCOMANDA2"), env);
        outage->back();
        EXPECT_EQ(f.notices, std::vector<std::string>{c.message});
        EXPECT_EQ(f.read(FR::def, "0200000045001")->sw(FR::COMANDA_2_IMPRESA), 0);
        EXPECT_EQ(f.counter(7), c.counter);
    }
}

// A ticket's numbers (the printer's, the monitor's) land in a unit of work
// of their own before it is printed, its marks and monitor record together
// in one after it, whichever write fails: nothing is printed without its
// numbers taken, and a ticket printed keeps them.
TEST(KitchenTickets, NumbersLandBeforeThePrintAndMarksWithTheMonitorRecordAfterIt) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        KitchenFixture f;
        f.session.regEmpPar.setNum(layout::EMPRESAS::MONITOR_COCINA, 1);
        f.change(I::def, "007", [](Record& r) { r.setNum(I::MONITOR, 1); });
        // The printers' send locks as after the installation's first send
        // (their records written): only the ticket's own writes are counted.
        for (int printer : {3, 7}) ASSERT_NE(kitchen::PrinterSendLock::take(*f.store, printer), nullptr);
        FailingStore failing(*f.store);
        failing.failChange(n);
        kitchen::KitchenEnv env = f.env(failing);
        kitchen::runKitchenRow(*kitchen::findKitchenRow("FRMIMPRIMIRCOMANDAPRUEBA"), env);
        const bool failed = !failing.failedFile().empty();
        bool printed = false;   // printer 07's ticket
        for (const auto& run : f.commandsRun) printed = printed || run.line.find("-07-") != std::string::npos;
        const bool pabellon = f.sent(kPabellon, 1) == 1, asado = f.sent(kAsado, 1) == 1;
        const bool monitor = !f.all(layout::MONITOR::def).empty();
        EXPECT_EQ(pabellon, asado);
        EXPECT_EQ(f.counter(7) == 124, printed);
        EXPECT_EQ(f.counter(K::CONTADOR_MONITOR) == 1, printed);
        EXPECT_EQ(monitor, pabellon);
        if (!failed) {
            EXPECT_TRUE(pabellon);
            break;
        }
        EXPECT_FALSE(pabellon);
        EXPECT_FALSE(f.notices.empty());
    }
}

// The installation's first send makes the send-lock file: a make that the
// store fails is told by its cause (a lost server), never as a printer
// another workstation holds.
TEST(KitchenSendLock, AFileThatCannotBeMadeIsToldByItsCause) {
    KitchenFixture f;
    FailingStore failing(*f.store);
    failing.failOperation(0);
    ASSERT_NE(kitchen::PrinterSendLock::take(failing, 7), nullptr);   // counts, and makes the file
    const std::vector<std::string> made = failing.operationsMade();
    const auto create = std::find(made.begin(), made.end(), "create BLOQUEO-COMANDAS");
    ASSERT_NE(create, made.end());
    ASSERT_TRUE(f.store->drop("BLOQUEO-COMANDAS"));
    failing.failOperation(int(create - made.begin()) + 1);
    ReadResult why;
    EXPECT_EQ(kitchen::PrinterSendLock::take(failing, 7, &why), nullptr);
    EXPECT_TRUE(why.storeFault());
    EXPECT_EQ(why.fault, StoreFault::NoServer);
}

// A store fault that stops an invoice's ticket run tells that the tickets
// go at the next start only while the run leaves lines unsent, counted or
// not yet counted (the fault met at the run's first read, its cash box):
// not once every ticket printed and was numbered (the fault met at the
// run's last look for more lines).
TEST(KitchenTickets, TheTicketsLeftForTheNextStartAreToldOnlyWhenThereAreSome) {
    const std::string cause = "Problemas con FACTURAS-R: sin conexión con el servidor de datos! No se cambió nada.";
    const std::string owed = " Sus comandas se enviarán al entrar de nuevo.";
    enum class At { FirstRead, FirstLook, LastLook };   // the looks for the printer's lines, once counted
    struct Case {
        const char* name;
        At at;
        std::string message;
    };
    const Case cases[] = {
        {"every ticket printed", At::LastLook, cause},
        {"none printed", At::FirstLook, cause + owed},
        {"none counted", At::FirstRead,
         "Problemas con CAJAS: sin conexión con el servidor de datos! No se cambió nada." + owed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The operations of a run, counted on a first fixture.
        std::vector<std::string> made;
        {
            KitchenFixture f;
            f.load(kInvoice45);
            f.source("3");
            FailingStore counting(*f.store);
            counting.failOperation(0);
            kitchen::KitchenEnv env = f.env(counting);
            kitchen::runKitchenRow(*kitchen::findKitchenRow("FRMIMPRIMIRCOMANDA2"), env);
            ASSERT_TRUE(f.notices.empty());
            made = counting.operationsMade();
        }
        // The lines' walks: their count, then the printer's looks.
        const auto look = [&](auto from, auto to) { return std::find(from, to, "start FACTURAS-R"); };
        const auto counted = look(made.begin(), made.end());
        ASSERT_NE(counted, made.end());
        const auto first = look(counted + 1, made.end());
        ASSERT_NE(first, made.end());
        auto at = c.at == At::FirstRead ? made.begin() : first;
        if (c.at == At::LastLook)
            for (auto next = look(first + 1, made.end()); next != made.end(); next = look(next + 1, made.end()))
                at = next;
        KitchenFixture f;
        f.load(kInvoice45);
        f.source("3");
        FailingStore failing(*f.store);
        failing.failOperation(int(at - made.begin()) + 1);
        kitchen::KitchenEnv env = f.env(failing);
        kitchen::runKitchenRow(*kitchen::findKitchenRow("FRMIMPRIMIRCOMANDA2"), env);
        EXPECT_EQ(f.notices, std::vector<std::string>{c.message});
    }
}

// A printer's send lock is keyed by its whole code: printers 02 and 12 are
// sent to at once, 02 twice not. A lock file made with the key before it
// (the code's second digit) is made again.
TEST(KitchenSendLock, EachPrinterHasALockOfItsOwn) {
    using namespace std::chrono_literals;
    KitchenFixture f;
    static constexpr Field kCode{"IMPRESORA", 0, 2};
    ASSERT_TRUE(f.store->create(FileDef{"BLOQUEO-COMANDAS", 2, {{1, 2}}, {&kCode}}));
    const auto two = kitchen::PrinterSendLock::take(*f.store, 2);
    ASSERT_NE(two, nullptr);
    ReadResult why;
    EXPECT_NE(kitchen::PrinterSendLock::take(*f.store, 12, &why, {.patience = 1s}), nullptr);
    EXPECT_EQ(kitchen::PrinterSendLock::take(*f.store, 2, &why, {.patience = 0ms}), nullptr);
    EXPECT_EQ(why.outcome, ReadOutcome::Locked);
}

// The installation's first send, whose make of the send-lock file the
// server refuses while it answers the rest: told as a store fault of the
// file, never as a printer another workstation holds; the order's lines
// stay unsent and say so.
TEST(KitchenSendLock, AMakeTheServerRefusesIsAStoreFaultNotAPrinterHeldElsewhere) {
    struct RefusingTheMake : ForwardingStore {
        using ForwardingStore::ForwardingStore;
        std::optional<StoreFault> createIfMissing(const FileDef& def) override {
            if (def.name == "BLOQUEO-COMANDAS") return StoreFault::ServerError;
            return inner_.createIfMissing(def);
        }
    };
    KitchenFixture f;
    RefusingTheMake refusing(*f.store);
    kitchen::KitchenEnv env = f.env(refusing);
    kitchen::runKitchenRow(*kitchen::findKitchenRow("FRMIMPRIMIRCOMANDA2"), env);
    EXPECT_EQ(f.notices, std::vector<std::string>{"Problemas con BLOQUEO-COMANDAS: error del servidor de datos! No se "
                                                  "cambió nada. Los renglones quedan sin enviar a la cocina."});
    EXPECT_EQ(f.sent(kJugo, 2), 0);
}

// On a server the two workstations are two machines: two data folders
// naming one database.
class KitchenTwoWorkstations : public ::testing::TestWithParam<store_testing::Backend> {};

TEST_P(KitchenTwoWorkstations, SendingOneOrderPrintEachLineOnce) {
    std::string why;
    const std::optional<std::string> server = kitchentest::TwoWorkstations::server(GetParam(), why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    KitchenFixture f(*server);
    kitchentest::TwoWorkstations two(f, *server);
    two.sendTogether("FRMIMPRIMIRCOMANDA");
    EXPECT_EQ(two.told, std::vector<std::string>{});
    EXPECT_EQ(two.ticketsWith("PABELLON"), 1);
    EXPECT_EQ(two.ticketsWith("ASADO"), 1);
    EXPECT_EQ(two.ticketsWith("JUGO"), 2);  // once on the bar (slot 1), once in the kitchen (slot 2)
    EXPECT_EQ(f.sent(kPabellon, 1) + f.sent(kJugo, 1) + f.sent(kJugo, 2) + f.sent(kAsado, 1), 4);
    EXPECT_EQ(f.counter(7), 125);
}

INSTANTIATE_TEST_SUITE_P(Stores, KitchenTwoWorkstations,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

TEST(KitchenTickets, OneTicketPerLineGoesToEachLinesPrinterAndCounter) {
    KitchenFixture f;
    f.session.reg07Par.setNum(layout::CAJAS::COMANDA_POR_IMPRESORA, 1);
    f.run("FRMIMPRIMIRCOMANDAPRUEBA");
    EXPECT_TRUE(f.exists("COMANDAS\\02-03-00000005.TXT"));
    EXPECT_NE(f.file("COMANDAS\\02-07-00000123.TXT").find("PABELLON"), std::string::npos);
    EXPECT_EQ(f.file("COMANDAS\\02-07-00000123.TXT").find("ASADO"), std::string::npos);
    EXPECT_NE(f.file("COMANDAS\\02-07-00000124.TXT").find("ASADO"), std::string::npos);
    EXPECT_EQ(f.counter(7), 125);
    EXPECT_EQ(f.sent(kPabellon, 1) + f.sent(kJugo, 1) + f.sent(kAsado, 1), 3);
}

TEST(KitchenTickets, PrintersThirteenToTwentyHaveCountersAndHigherOnesAreReported) {
    KitchenFixture f;
    f.change(PR::def, f.line(kAsado).key(), [](Record& r) { r.setNum(PR::IMPRESORA_1, 15); });
    f.change(PR::def, f.line(kJugo).key(), [](Record& r) { r.setNum(PR::IMPRESORA_1, 25); });
    f.change(K::def, "01", [](Record& r) { r.setNum(K::CONTADOR_COMANDAS_ALTAS[2], 900); });
    Record fifteen = *f.read(I::def, "007");
    fifteen.setNum(I::IMPRESORA, 15);
    f.write(fifteen);
    f.run("FRMIMPRIMIRCOMANDAPRUEBA");
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_EQ(f.notices[0], "Renglones con impresora fuera de rango (01 a 20): 25!");
    EXPECT_NE(f.file("COMANDAS\\02-15-00000900.TXT").find("ASADO"), std::string::npos);
    EXPECT_EQ(f.counter(K::CONTADOR_COMANDAS_ALTAS[2]), 901);
    EXPECT_EQ(f.sent(kAsado, 1), 1);
    EXPECT_EQ(f.sent(kJugo, 1), 0);
}

TEST(KitchenTickets, EveryMonitoredTicketGetsItsOwnMonitorRecord) {
    KitchenFixture f;
    f.session.regEmpPar.setNum(layout::EMPRESAS::MONITOR_COCINA, 1);
    for (const char* printer : {"003", "007"})
        f.change(I::def, printer, [](Record& r) { r.setNum(I::MONITOR, 1); });
    f.run("FRMIMPRIMIRCOMANDAPRUEBA");
    namespace MO = layout::MONITOR;
    const std::vector<Record> records = f.all(MO::def);
    ASSERT_EQ(records.size(), 2u);
    // Newest first: the kitchen's ticket took counter 1, the bar's counter 0.
    EXPECT_EQ(records[1].text(MO::NUMERO), "099999999");
    EXPECT_EQ(records[1].trimmed(MO::RENGLON_DESCRIPCION[0]), "JUGO DE PARCHITA");
    EXPECT_EQ(records[0].text(MO::NUMERO), "099999998");
    EXPECT_EQ(records[0].trimmed(MO::RENGLON_PRODUCTO[1]), "P002");
    EXPECT_EQ(records[0].text(MO::RENGLON_CANTIDAD[0]), "00002500");
    EXPECT_EQ(records[0].text(MO::RENGLON_CANTIDAD[2]), "00000000");
    EXPECT_EQ(records[0].trimmed(MO::MESA), "05");
    EXPECT_EQ(records[0].text(MO::ESTADO), std::string(1, '\0'));
    EXPECT_EQ(f.counter(K::CONTADOR_MONITOR), 2);
}

TEST(KitchenTickets, BumpBarGetsTheSlotBeingServedAsEscapedXml) {
    EXPECT_EQ(kitchen::bumpBarFileName("C:\\BUMP\\", "01", "00000042"), "C:\\BUMP\\01-00000042.XML");
    KitchenFixture f;
    f.change(I::def, "003", [](Record& r) {
        r.setNum(I::BUMPBAR, 1);
        r.setText(I::NOMBRE, "BARRA & CO");
        r.setText(I::DESTINO, "C:\\BUMP\\");
    });
    f.change(PR::def, f.line(kAsado).key(), [](Record& r) { r.setNum(PR::IMPRESORA_2, 3); });
    f.writeFile("DATA\\BUMPBARENC.TXT", "<ticket id=\"@001\" printer=\"@002\">\r\n");
    f.writeFile("DATA\\BUMPBARREN.TXT", "<item qty=\"@105\">@103</item> |001\r\n\r\n");
    f.writeFile("DATA\\BUMPBARPIE.TXT", "</ticket>\r\n");
    f.run("FRMIMPRIMIRCOMANDA");
    EXPECT_TRUE(f.notices.empty()) << f.notices.front();
    // Slot 1 takes the juice, slot 2 the asado: one file each, numbered by
    // the bar's counter; "&" escaped, "|001" left as text.
    expectGolden(f, "C:\\BUMP\\02-00000005.XML", "bumpbar-02-00000005.xml");
    expectGolden(f, "C:\\BUMP\\02-00000006.XML", "bumpbar-02-00000006.xml");
    EXPECT_EQ(f.sent(kJugo, 1), 1);
    EXPECT_EQ(f.sent(kAsado, 2), 1);
    EXPECT_EQ(f.counter(3), 7);
    EXPECT_FALSE(f.exists("COMANDAS\\02-03-00000005.TXT"));
}

// Printer 003 a bump bar writing into `destino`, with small templates.
void bumpBarPrinter(KitchenFixture& f, const std::string& destino) {
    f.change(I::def, "003", [&](Record& r) {
        r.setNum(I::BUMPBAR, 1);
        r.setText(I::DESTINO, destino);
    });
    f.writeFile("DATA\\BUMPBARENC.TXT", "<t>\r\n");
    f.writeFile("DATA\\BUMPBARREN.TXT", "@103\r\n");
    f.writeFile("DATA\\BUMPBARPIE.TXT", "</t>\r\n");
}

TEST(KitchenTickets, ABumpBarFolderOutsideTheInstallationIsRefused) {
    KitchenFixture f;
    bumpBarPrinter(f, "..\\..\\");
    f.run("FRMIMPRIMIRCOMANDA");
    ASSERT_FALSE(f.notices.empty());
    EXPECT_EQ(f.notices[0].rfind("Carpeta del Bump Bar fuera de la instalación", 0), 0u);
    EXPECT_EQ(f.sent(kJugo, 1), 0);
    EXPECT_EQ(f.counter(3), 5);
}

// A link, a folder or a pipe in the place of a bump-bar file is left as it
// is, and the file a link leads to keeps every byte: the ticket is told as
// not written, naming the file, and goes out again at a later pass.
TEST(KitchenTickets, WhatStandsInABumpBarFilesPlaceIsLeftAsItIs) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&, const std::filesystem::path&)> place;
        const char* told;
    } cases[] = {
        {"link to a template", [](const auto& at, const auto& tpl) { std::filesystem::create_symlink(tpl, at); },
         "No se pudo escribir el archivo C:\\BUMP\\02-00000005.XML: es un enlace!"},
        {"folder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); },
         "No se pudo escribir el archivo C:\\BUMP\\02-00000005.XML: no es un archivo común!"},
        {"pipe", [](const auto& at, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "No se pudo escribir el archivo C:\\BUMP\\02-00000005.XML: no es un archivo común!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KitchenFixture f;
        bumpBarPrinter(f, "C:\\BUMP\\");
        const auto file = *f.paths.resolve("C:\\BUMP\\02-00000005.XML");
        std::filesystem::create_directories(file.parent_path());
        c.place(file, *f.paths.resolve("DATA\\BUMPBARENC.TXT"));
        f.run("FRMIMPRIMIRCOMANDA");
        ASSERT_FALSE(f.notices.empty());
        EXPECT_EQ(f.notices[0], c.told);
        EXPECT_EQ(f.file("DATA\\BUMPBARENC.TXT"), "<t>\r\n");
        EXPECT_EQ(f.sent(kJugo, 1), 0);
        EXPECT_EQ(f.counter(3), 5);
    }
}

TEST(VoidedLineTickets, OnlyALineSentOnTheFormsSlotGetsATicket) {
    struct Case {
        const char* what;
        std::function<void(KitchenFixture&)> setUp;
        bool printed;
    };
    const std::vector<Case> cases = {
        {"sent on slot 1", [](KitchenFixture& f) { setSent(f, kPabellon, 1); }, true},
        {"never sent", [](KitchenFixture&) {}, false},
        {"sent on slot 2 only", [](KitchenFixture& f) { setSent(f, kPabellon, 2); }, false},
        {"product without tickets",
         [](KitchenFixture& f) {
             setSent(f, kPabellon, 1);
             f.change(PR::def, f.line(kPabellon).key(), [](Record& r) { r.setNum(PR::IMPRIME_COMANDA, 0); });
         },
         false},
        {"cash box prints no voided lines",
         [](KitchenFixture& f) {
             setSent(f, kPabellon, 1);
             f.session.reg07Par.setNum(layout::CAJAS::IMPRIME_ANULACIONES, 0);
         },
         false},
        // Printer 107 is printer 07 for the counter and the file name.
        {"printer 107",
         [](KitchenFixture& f) {
             setSent(f, kPabellon, 1);
             f.change(PR::def, f.line(kPabellon).key(), [](Record& r) { r.setNum(PR::IMPRESORA_1, 107); });
             Record printer = *f.read(I::def, "007");
             printer.setNum(I::IMPRESORA, 107);
             f.write(printer);
         },
         true},
        {"the order cancelled: its header already deleted",
         [](KitchenFixture& f) {
             setSent(f, kPabellon, 1);
             deleteOrderHeader(f);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitchenFixture f;
        c.setUp(f);
        removeLine(f, kPabellon, "");
        f.run("FRMIMPRIMIRANULACION");
        EXPECT_EQ(f.exists("COMANDAS\\07-00000123.TXT"), c.printed);
        EXPECT_EQ(f.counter(7), c.printed ? 124 : 123);
        EXPECT_TRUE(f.notices.empty());
    }
}

// A removal that read the order's header before its unit of work deleted it
// (an order cancel) hands it to the ticket form: the voided-line ticket is,
// byte for byte, the one printed while the header stood (its waiter and
// customer named), not one of the table alone.
TEST(VoidedLineTickets, TheHeaderReadBeforeTheRemovalPrintsOnceItIsDeleted) {
    KitchenFixture f;
    prepareRemoval(f, "FRMIMPRIMIRANULACION");
    f.request.orderHeader = *f.read(layout::PEDIDOS_T::def, "05");
    deleteOrderHeader(f);
    f.call("FRMIMPRIMIRANULACION");
    EXPECT_TRUE(f.host.messages.empty());
    expectGolden(f, "COMANDAS\\07-00000123.TXT", "anulacion-07.txt");
}

TEST(VoidedLineTickets, TheBannerCoversTheFirstHeaderLineOfEveryCopy) {
    KitchenFixture f;
    f.change(layout::CAJAS::def, "02", [](Record& r) { r.setNum(layout::CAJAS::COPIAS_COMANDA, 2); });
    setSent(f, kJugo, 2);
    removeLine(f, kJugo, "");
    f.run("FRMIMPRIMIRANULACION2");
    const std::string ticket = f.file("COMANDAS\\07-00000123.TXT");
    const std::string banner = "\x1B\x21\x10* ANULACION *\x1B\x21\x01";
    EXPECT_EQ(ticket.find(banner), 0u);
    EXPECT_EQ(ticket.find(banner, 1), ticket.size() / 2);
}

// The forms themselves: registered by name, and nothing printed when the
// workstation's cash box does not print.
TEST(TicketForms, OpenAndCloseWithoutPrintingWhenTheCashBoxDoesNot) {
    for (const kitchen::KitchenRow& row : kitchen::kKitchenRows) {
        SCOPED_TRACE(std::string(row.programName));
        KitchenFixture f;
        setSent(f, kPabellon, 1);
        removeLine(f, kPabellon, "");
        f.session.reg07Par.setNum(layout::CAJAS::IMPRIME_COMANDAS, 0);
        f.session.reg07Par.setNum(layout::CAJAS::IMPRIME_ANULACIONES, 0);
        f.call(std::string(row.programName));
        EXPECT_TRUE(f.host.openForms().empty());
        EXPECT_TRUE(f.commands.lines.empty());
        EXPECT_EQ(f.counter(7), 123);
    }
}

TEST(TicketForms, APrintingFormPrintsThroughTheCommandRunner) {
    KitchenFixture f;
    f.call("FRMIMPRIMIRCOMANDA2");
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(f.commands.lines, std::vector<std::string>{"IMPRIMIR.BAT COCINA COMANDAS\\02-07-00000123.TXT"});
    EXPECT_EQ(f.sent(kJugo, 2), 1);
    f.commands.exitCode = 1;
    f.change(PR::def, f.line(kAsado).key(), [](Record& r) { r.setNum(PR::IMPRESORA_2, 7); });
    f.host.answerNext(MsgAnswer::Ok);
    f.call("FRMIMPRIMIRCOMANDA2");
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text,
              "La impresora no recibió COMANDAS\\02-07-00000124.TXT: terminó con error 1");
    EXPECT_EQ(f.sent(kAsado, 2), 0);
    EXPECT_EQ(f.counter(7), 124);
}

// Another workstation sending to printer 07 holds it longer than a screen may
// stay busy without a word: the form says what it waits for, waits, and
// prints once the printer is free; no step stalls silently.
TEST(TicketForms, APrinterAnotherWorkstationSendsToIsWaitedForWithAMessage) {
    using namespace std::chrono_literals;
    KitchenFixture f;
    f.host.setIdleBound(500ms);
    auto other = kitchen::PrinterSendLock::take(*f.store, 7);
    ASSERT_NE(other, nullptr);
    // The other workstation lets go once the form is seen waiting, and a
    // while longer than the idle bound after that: only a wait that keeps
    // telling it lives gets past that.
    std::jthread release([&] {
        if (f.host.awaitWaitTold(60s)) std::this_thread::sleep_for(1000ms);
        other.reset();
    });
    EXPECT_NO_THROW(f.call("FRMIMPRIMIRCOMANDA2"));
    release.join();
    EXPECT_EQ(f.host.log, (std::vector<std::string>{"open FRMIMPRIMIRCOMANDA2",
                                                    "wait: Esperando la impresora 07, ocupada por otra estación...",
                                                    "run: IMPRIMIR.BAT COCINA COMANDAS\\02-07-00000123.TXT",
                                                    "close FRMIMPRIMIRCOMANDA2"}));
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.sent(kJugo, 2), 1);
}

} // namespace
} // namespace ludramek
