// A day in the restaurant on the real window: the demonstration run full
// screen at 1024 x 768 on a real X display without a window manager, driven
// only by taps and keys through the X server, from the cashier's log-in to
// the supervisor's Z close. After each step the test looks at what the
// forms hold; the driver checks, whenever the window settles and before
// every program the point of sale runs, that every window lies on the screen
// and is drawn, that no control cuts its text and that every message shows
// whole.
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace ludramek::qt::real {
namespace {

// The demonstration's unpaid document of the day before (BARRA 8) would
// keep the Z close back: this day starts with it settled.
void withoutYesterdaysOpenDocument(nlohmann::json& doc) {
    for (const char* file : {"FACTURAS-T", "FACTURAS-R"}) {
        if (!doc.contains(file)) continue;
        auto& rows = doc[file];
        for (auto it = rows.begin(); it != rows.end();)
            it = (*it).value("DOCUMENTO", "") == "0100000000" ? rows.erase(it) : it + 1;
    }
}

// A table and its waiter from the map.
void openTable(WindowDriver& d, int table, int waiter) {
    d.click("mesa", table);
    d.click("mesonero", waiter);
    d.waitForm("FRMPEDIDOS");
}

// The supervisor's key where the form asks for it.
void authorize(WindowDriver& d) {
    d.waitForm("FRMAUTORIZACION");
    d.type("3333");
    d.key("Return");
}

// A close of cash box 01 from the options, its questions answered Sí and
// its notices (one for each report the box prints) Aceptar; returns them.
std::vector<std::string> closeBox(WindowDriver& d, const std::string& button) {
    d.click(button);
    d.waitForm("FRMCIERRECAJA");
    d.choose("cmbCaja", "CAJA PRINCIPAL");
    d.click("btnAceptar");
    std::vector<std::string> shown;
    while (d.messageUp() && shown.size() < 20) {
        shown.push_back(d.waitMessage());
        d.answer(shown.back().back() == '?' ? "Sí" : "Aceptar", shown.back());
    }
    if (d.topForm() == "FRMCIERRECAJA") exitTo(d, "FRMOPCIONESADICIONALES");   // a close refused
    d.waitForm("FRMOPCIONESADICIONALES");
    return shown;
}

void cashiersService(WindowDriver& d) {
    d.step("log-in of the cashier");
    logIn(d, "1111");

    d.step("table 1 and its waiter");
    openTable(d, 1, 2);
    EXPECT_EQ(d.caption("lblMesa"), "S01");

    d.step("products by touch");
    d.click("Pedido", 5);   // the drinks
    d.click("Pedido", 1);
    d.click("BtnGrupos");
    EXPECT_EQ(d.rowCount("ListViewPedido"), 1);

    d.step("a cut with its two side dishes");
    d.click("Pedido", 2);   // the grill
    d.click("Pedido", 2);   // the cut asks for its side dishes
    EXPECT_EQ(d.caption("Pedido", 1), "YUCA\nFRITA");
    d.click("Pedido", 1);
    d.click("Pedido", 7);
    EXPECT_EQ(d.rowCount("ListViewPedido"), 4);
    EXPECT_EQ(d.cell("ListViewPedido", 3, 3), "YUCA FRITA");

    d.step("a combo");
    typeProduct(d, "X01");
    const int afterCombo = d.rowCount("ListViewPedido");
    EXPECT_GT(afterCombo, 5);

    d.step("a quantity");
    d.click("btnCantidad");
    d.waitForm("FRMCANTIDAD");
    d.click("btnAcceso", 3);
    d.click("btnAceptar");
    d.waitForm("FRMPEDIDOS");
    typeProduct(d, "D04");
    EXPECT_EQ(d.rowCount("ListViewPedido"), afterCombo + 1);
    EXPECT_EQ(d.cell("ListViewPedido", afterCombo + 1, 2), "3");

    d.step("a line deleted");
    d.click("btnEliminarRenglon");
    if (d.topForm() == "FRMAUTORIZACION") authorize(d);
    d.waitForm("FRMELIMINARRENGLON");
    d.type(std::to_string(afterCombo + 1));
    d.click("txtMotivo");
    d.type("Cliente cambio");
    d.click("btnAceptar");
    d.waitForm("FRMPEDIDOS");
    EXPECT_EQ(d.rowCount("ListViewPedido"), afterCombo);

    d.step("kitchen tickets");
    d.click("btnEnviarComandas");
    d.waitForm("FRMPEDIDOS");

    d.step("the pre-bill");
    d.click("BtnPrecuenta");
    d.waitForm("FRMPEDIDOS");
    d.snapshot("order");

    d.step("the invoice");
    const std::string total = d.caption("lblTotal");
    invoice(d, "J298765432");
    EXPECT_EQ(d.caption("lblTotalFactura"), total);

    d.step("paid in dollars and bolívares");
    d.click("txtMonto", 6);
    d.type("10");
    d.key("Return");
    d.waitForm("FRMCANCELACION");
    EXPECT_EQ(d.text("txtMonto", 6), "365,00");
    d.snapshot("payment");
    payInCash(d);

    d.step("the document query and a reprint");
    d.click("btnOpciones");
    d.waitForm("FRMOPCIONESADICIONALES");
    d.click("btnImprimirDocumento");
    d.waitForm("FRMCONSULTADOCUMENTOS");
    int row = 0;
    for (int r = 1; r <= d.rowCount("ListViewDocumentos") && !row; ++r)
        if (d.cell("ListViewDocumentos", r, 3) == "S01" && d.cell("ListViewDocumentos", r, 5) == total) row = r;
    ASSERT_GT(row, 0) << "the invoice is not listed";
    d.clickRow("ListViewDocumentos", row);
    EXPECT_EQ(d.text("lblTotal"), total);
    EXPECT_EQ(d.rowCount("ListViewRenglones"), afterCombo);
    d.snapshot("document-query");
    d.click("btnImprimir");
    d.waitForm("FRMCONSULTADOCUMENTOS");
    // Escape on the list leaves the query.
    d.key("Escape");
    d.waitForm("FRMOPCIONESADICIONALES");
    exitTo(d, "FRMESCOGERMESA");

    d.step("table 2's order moved onto VIP 1");
    openTable(d, 2, 2);
    typeProduct(d, "D04");
    typeProduct(d, "L01");
    d.click("BtnMudarMesa");
    d.waitForm("FRMMUDARMESA");
    d.type("S15");
    d.key("Return");
    authorize(d);
    d.answer("Sí", "Desea mudar la mesa?");
    d.waitForm("FRMESCOGERMESA");

    d.step("VIP 1 split by seat");
    d.type("S15");
    d.key("Return");
    d.waitForm("FRMPEDIDOS");
    d.click("btnAbrirGaveta");
    d.waitForm("FRMSILLAS");
    d.click("btnSilla", 2);
    d.waitForm("FRMDIVIDIRMESA");
    d.clickRow("ListViewPedidoOrigen", 1);
    d.click("btnSilla2");
    d.clickRow("ListViewPedidoOrigen", 1);
    EXPECT_EQ(d.rowCount("ListViewPedidoDestino"), 1);
    d.snapshot("split");
    d.click("btnSilla1");
    EXPECT_EQ(d.rowCount("ListViewPedidoDestino"), 1);
    exitTo(d, "FRMESCOGERMESA");

    for (int seat = 1; seat <= 2; ++seat) {
        d.step("VIP 1 seat " + std::to_string(seat) + " paid");
        d.click("mesa", 15);
        d.waitForm("FRMESCOGERSILLA");
        d.click("btnSilla", seat);
        d.waitForm("FRMPEDIDOS");
        EXPECT_EQ(d.rowCount("ListViewPedido"), 1);
        invoice(d, "V12345678");
        payInCash(d);
    }

    // The split leaves VIP 1's own order on file with the amounts it had
    // before its last line went to a seat: the map still shows the table
    // taken. The cashier opens it, finds it empty and leaves it free.
    d.step("VIP 1 left free");
    EXPECT_EQ(d.caption("mesa", 15), "VIP\n1\nJOSÉ");
    d.click("mesa", 15);
    d.waitForm("FRMPEDIDOS");
    EXPECT_EQ(d.rowCount("ListViewPedido"), 0);
    EXPECT_EQ(d.caption("lblTotal"), "0,00");
    exitTo(d, "FRMESCOGERMESA");
    EXPECT_EQ(d.caption("mesa", 15), "VIP\n1");

    d.step("the cash count");
    d.click("btnOpciones");
    d.waitForm("FRMOPCIONESADICIONALES");
    d.click("btnContarDinero");
    d.waitForm("FRMCONTARDINERO");
    d.choose("cmbCaja", "CAJA PRINCIPAL");
    d.type("3");
    d.key("Return");
    d.type("4");
    d.key("Return");
    d.snapshot("cash-count");
    d.click("btnAceptar");
    d.answer("Aceptar", "Conteo actualizado correctamente!");
    d.answer("Sí", "Desea Imprimir el Conteo de Dinero?");
    d.waitForm("FRMCONTARDINERO");
    exitTo(d, "FRMOPCIONESADICIONALES");
    exitTo(d, "FRMESCOGERMESA");

    d.step("the cashier leaves");
    leaveSystem(d);
}

void supervisorsClose(WindowDriver& d) {
    d.step("log-in of the supervisor");
    logIn(d, "3333");
    d.click("btnOpciones");
    d.waitForm("FRMOPCIONESADICIONALES");

    d.step("the X close");
    const auto x = closeBox(d, "btnCorteParcial");
    EXPECT_EQ(x.front(), "Está Seguro de Imprimir el CORTE X del Sistema?");
    EXPECT_NE(std::find(x.begin(), x.end(), "Espere Finalizar Reporte y Presione Aceptar para Imprimir Auditorias!"),
              x.end());

    d.step("the Z close");
    // Every message of the Z close shows whole (the driver checks each).
    // The day leaves no open table and no unpaid document: the sales go.
    const auto z = closeBox(d, "btnCorteTotal");
    const auto shown = [&](const std::string& m) { return std::find(z.begin(), z.end(), m) != z.end(); };
    EXPECT_FALSE(shown("Mesas Abiertas o Facturas no Cobradas!"));
    EXPECT_TRUE(shown("Ventas Borradas y Caja Inicializada con Exito!"));
    EXPECT_TRUE(shown("Está Seguro de realizar el CORTE Z de la Impresora?"));
    for (const std::string& m : z) std::cout << "Z close: " << m << "\n";
    exitTo(d, "FRMESCOGERMESA");
    EXPECT_EQ(d.caption("mesa", 1), "MESA\n1");

    d.step("the supervisor leaves");
    leaveSystem(d);
}

TEST(RealWindowDay, FromTheLogInToTheZClose) {
    DemoRun demo("day", {.screen = {1024, 768}, .fullScreen = true, .adjust = withoutYesterdaysOpenDocument});
    demo.run(cashiersService);
    demo.inst->fixedClock->set(DateTime{2024, 3, 5, 22, 0, 0, 0});   // the close, at night
    demo.run(supervisorsClose);
    EXPECT_TRUE(demo.driver.problems().empty());
}

} // namespace
} // namespace ludramek::qt::real
