// Every form that another form opens by its program name, opened so by a
// script after the items its callers give it are set: each row sets the
// items the form reads, opens it with `start` and looks at one thing that
// shows each item was read (a row, a caption, a message, a record, a file).
// The rows run the `ludramek` program itself, headless, on a copy of the
// demonstration installation.
#include "app/testing/demo_install.h"
#include "data/store.h"
#include "data/testing/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One form opened by name.
struct Row {
    const char* form;
    // Records (JSON in the data tool's form) loaded over the demonstration's
    // first; "" none.
    std::string records;
    // A script run first on the same installation (a table's order taken
    // at the screens, say), before the records are loaded; "" none. Rows
    // with the same setup start from one installation it was run on once.
    std::string setup;
    // The script: the items set, `start FORM`, what shows they were read.
    std::string script;
    // What the program must fail with instead (an item refused); "" it passes.
    std::string fails = "";
};

// The session of cash box 01 and its supervisor as the log-in leaves it, for
// the rows that open a form without logging in: what the forms read of it.
const std::string kSession = R"(set item FECHA-SISTEMA 20240305
set item REG-07-PAR.CAJA 01
set item REG-USR-PAR.NOMBRE "CARMEN PÉREZ"
set item REG-USR-PAR.CAJA 01
set item REG-USR-PAR.TODAS-LAS-CAJAS 1
set item REG-EMP-PAR.CODIGO 1
set item REG-EMP-PAR.NOMBRE "RESTAURANT EL FOGÓN DE LA ABUELA, C.A."
set item REG-EMP-PAR.ETIQUETA-RIF RIF
set item REG-EMP-PAR.RIF J-12345678-9
)";

class OpenedByName : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "ludramek-by-name-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ASSERT_TRUE(ludramek::test_support::makeDemoInstallation(root_ / "demo"));
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root_, ec);
        prepared_.clear();
    }

    // Runs `script` headless on `install`; "" when it passed, else what the
    // program said.
    static std::string run(const fs::path& install, const std::string& name, const std::string& script) {
        const fs::path file = install.parent_path() / (name + ".txt");
        std::ofstream(file, std::ios::binary) << script;
        const auto ended = ludramek::test_support::runProgram(
            fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
            {"--headless", "--install", install.string(), "--script", file.string(), "--date", "20240305", "--time",
             "120000"});
        return ended.exitCode == 0 ? "" : ended.err + ended.out;
    }

    // The demonstration with `setup` run on it, made on its first use.
    static fs::path prepared(const std::string& setup) {
        if (setup.empty()) return root_ / "demo";
        auto [at, made] = prepared_.try_emplace(setup, root_ / ("setup-" + std::to_string(prepared_.size())));
        if (made) {
            fs::copy(root_ / "demo", at->second, fs::copy_options::recursive);
            const std::string said = run(at->second, at->second.filename().string(), setup);
            EXPECT_EQ(said, "") << "the setup";
        }
        return at->second;
    }

    // Each row on a fresh copy of the demonstration.
    void runRows(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.form);
            const fs::path install = root_ / row.form;
            fs::remove_all(install);
            fs::copy(prepared(row.setup), install, fs::copy_options::recursive);
            if (!row.records.empty()) {
                const fs::path records = root_ / (std::string(row.form) + ".json");
                std::ofstream(records) << row.records;
                ASSERT_EQ(ludramek::test_support::runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek-data",
                                                             {"load", "--folder", (install / "DATA").string(),
                                                              records.string()})
                              .exitCode,
                          0);
            }
            const std::string said = run(install, row.form, row.script);
            if (row.fails.empty())
                EXPECT_EQ(said, "");
            else
                EXPECT_NE(said.find(row.fails), std::string::npos) << said;
            fs::remove_all(install);
        }
    }

    static fs::path root_;
    static std::map<std::string, fs::path> prepared_;   // by setup script
};

fs::path OpenedByName::root_;
std::map<std::string, fs::path> OpenedByName::prepared_;

} // namespace

// A table's order taken at the screens by the cashier: S01 with four lines
// (E01 twice, C01, B02), its kitchen tickets not yet sent.
const std::string kOrderOnS01 = R"(type txtClave 1111
key Enter
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
type txtProducto E01
key Enter
type txtProducto C01
key Enter
type txtProducto B02
key Enter
type txtProducto E01
key Enter
expect rows ListViewPedido 4
)";

// An item that nothing opened by name reads is refused, saying why; the
// order screen's own state is set and read while it is on top.
TEST_F(OpenedByName, AnItemNothingReadsIsRefusedAndAScreensOwnIsReached) {
    runRows({
        {.form = "AGREGAR-PRODUCTO",
         .script = "set item AGREGAR-PRODUCTO NO\n",
         .fails = "AGREGAR-PRODUCTO is only answered (by FRMCANTIDAD): no form opened by name reads it"},
        // The next line's quantity, price level and mark without service, as
        // the quantity and price-level dialogs leave them.
        {.form = "FRMPEDIDOS-OWN",
         .script = R"s(type txtClave 1111
key Enter
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
expect item CANTIDAD-DEFECTO 1
set item CANTIDAD-DEFECTO 3
set item NRO-PRECIO-DEFECTO 2
set item QUITAR-PORCENTAJE 1
expect item NRO-PRECIO-DEFECTO 2
type txtProducto E01
key Enter
expect row ListViewPedido 1 1 "3" "* TEQUEÑOS (6 UND)"
expect item CANTIDAD-DEFECTO 1
expect item QUITAR-PORCENTAJE 0
expect item MESONERO-LECTURA 002
set item NRO-PRECIO-DEFECTO 4
)s",
         .fails = "NRO-PRECIO-DEFECTO refuses \"4\": expects \"1\", \"2\" or \"3\""},
    });
}

// Table S05 with an order of two lines written before noon: 2 x C01 and
// 1 x E01.
const std::string kTwoLinesOnS05 = R"json({"PEDIDOS-T": [{"MESA": "S05", "TOTAL": "657.00"}],
 "PEDIDOS-R": [{"MESA": "S05", "HORA-RENGLON": 11000000, "MESA-RENGLON": "S05", "RENGLON": 1, "PRODUCTO": "C01",
                "DESCRIPCION": "PABELLÓN CRIOLLO", "CANTIDAD": "2.000", "PRECIO": "219.00", "SUBTOTAL": "438.00"},
               {"MESA": "S05", "HORA-RENGLON": 11000100, "MESA-RENGLON": "S05", "RENGLON": 2, "PRODUCTO": "E01",
                "DESCRIPCION": "TEQUEÑOS (6 UND)", "CANTIDAD": "1.000", "PRECIO": "219.00", "SUBTOTAL": "219.00"}]})json";

// S01 as the table operations are given it: its code, and a record that
// charges 10 % service (98,55 on the four lines of kOrderOnS01) and belongs
// to the first dining area (the rum bottle L02 is sold only in the third).
const std::string kS01 = R"(set item MESA-LECTURA S01
set item REG-08-PAR.CODIGO S01
set item REG-08-PAR.AMBIENTE 1
set item REG-08-PAR.APLICA-PORCENTAJE 1
set item REG-08-PAR.PORCENTAJE-SERVICIO 10
)";

// The split and move-products screens list S01 as kS01 gives it (its four
// lines, 10 % service) and move the first line's unit to the other order.
const std::string kS01Listed = R"(expect caption lblMesaOrigen S01
expect rows ListViewPedidoOrigen 4
expect caption lblPorcentajeOrigen 98,55
row ListViewPedidoOrigen 1
)";

// The order screen refuses L02 at a table of the first dining area.
const std::string kL02Refused = R"(type txtProducto L02
key Enter
expect message "Producto no permitido en este ambiente!"
answer OK
)";

// The tables, the order screen and what it opens: line dialogs, table
// operations, the options menu, the customer display. Rows marked "kept"
// passed before forms opened by name took their items again; the others
// failed then.
TEST_F(OpenedByName, TablesOrdersAndLines) {
    runRows({
        {.form = "FRMPANTALLACLIENTE",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item MESA-LECTURA S01
start FRMPANTALLACLIENTE
expect rows ListViewPedido 4
)"},
        // The floor map's own area and change shown, drawn again by its timer.
        {.form = "FRMESCOGERMESA",
         .script = R"(type txtClave 1111
key Enter
expect form FRMESCOGERMESA
expect item AMBIENTE-TRABAJO 1
expect item MONTO-VUELTO-LEC 0
set item AMBIENTE-TRABAJO 2
set item MONTO-VUELTO-LEC 12.50
tick Timer
expect color Ambiente(2) 0,255,255
expect text lblVuelto "       12,50"
click Ambiente(3)
expect item AMBIENTE-TRABAJO 3
)"},
        // The seat buttons of the table given; the seat chosen comes back.
        {.form = "FRMESCOGERSILLA",
         .records = R"({"MESAS": [{"CODIGO": "S01 S2", "DESCRIPCION": "MESA 1 S2", "AMBIENTE": "1"}],
 "PEDIDOS-T": [{"MESA": "S01 S2", "TOTAL": "12.00"}]})",
         .script = kSession + R"(set item MESA-LECTURA S01
start FRMESCOGERSILLA
expect visible btnSilla(1) NO
expect color btnSilla(2) yellow
click btnSilla(2)
expect forms
expect item MESA-LECTURA "S01 S2"
expect item SILLAS 2
)"},
        // The table, its record and the waiter reach the split screen.
        {.form = "FRMSILLAS",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 003
start FRMSILLAS
click btnSilla(2)
expect form FRMDIVIDIRMESA
)" + kS01Listed + R"(expect record PEDIDOS-T "S01 S1" MESONERO 3
)"},
        {.form = "FRMDIVIDIRMESA",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 003
set item SILLAS 2
start FRMDIVIDIRMESA
expect visible btnSilla2 YES
expect visible btnSilla3 NO
expect item MESA-DESTINO-LECTURA "S01 S1"
click btnSilla2
)" + kS01Listed + R"(expect record PEDIDOS-T "S01 S2" MESONERO 3
click btnSalir
expect forms
expect item MESA-DESTINO-LECTURA "S01 S2"
)"},
        // The table, its record and the dining area reach the order screen
        // (and, through it, the options menu); the waiter comes back.
        {.form = "FRMESCOGERMESONERO",
         .script = kSession + R"(set item REG-USR-PAR.OPCIONES 1
set item MESA-LECTURA S02
set item REG-08-PAR.CODIGO S02
set item REG-08-PAR.AMBIENTE 1
set item AMBIENTE-TRABAJO 3
start FRMESCOGERMESONERO
click mesonero(3)
expect form FRMPEDIDOS
expect caption lblMesa S02
)" + kL02Refused + R"(click btnOpciones
expect form FRMOPCIONESADICIONALES
expect item AMBIENTE-TRABAJO 3
click btnSalir
click btnSalir
expect forms
expect item MESONERO-LECTURA 003
)"},
        // Kept: the order screen opened by name, as the waiter screens open it.
        {.form = "FRMPEDIDOS",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item REG-USR-PAR.OPCIONES 1
set item MESONERO-LECTURA 003
set item AMBIENTE-TRABAJO 2
start FRMPEDIDOS
expect caption lblMesa S01
expect caption lblMesonero 3
expect rows ListViewPedido 4
)" + kL02Refused + R"(click btnOpciones
expect item AMBIENTE-TRABAJO 2
)"},
        // From the options menu: the waiter only goes back, the previous one
        // after a waiter that does not exist.
        {.form = "FRMCAMBIARMESONERO-PEDIDOS",
         .script = kSession + R"(set item ORIGEN-OPCIONES "DESDE PEDIDOS"
set item MESONERO-LECTURA 002
start FRMCAMBIARMESONERO
type txtMesonero 9
key Enter
expect message "Mesonero no existe o está desactivado!"
answer OK
expect item MESONERO-LECTURA 002
click mesonero(3)
expect forms
expect item MESONERO-LECTURA 003
)"},
        // From elsewhere: the waiter chosen opens the table's order.
        {.form = "FRMCAMBIARMESONERO",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 002
start FRMCAMBIARMESONERO
click mesonero(3)
expect form FRMPEDIDOS
expect caption lblMesa S01
expect caption lblMesonero 3
expect rows ListViewPedido 4
)" + kL02Refused},
        {.form = "FRMAUTORIZACIONMESONERO",
         .script = kSession + R"(set item MESONERO-LECTURA 002
start FRMAUTORIZACIONMESONERO
type txtClave 2222
key Enter
expect forms
expect item AUTORIZACIONMESONERO SI
)"},
        // The run's authorizer: the supervisor granted, blanks refused, kept
        // when the dialog is left (kept).
        {.form = "FRMAUTORIZACION",
         .script = kSession + R"s(set item USUARIO-QUE-AUTORIZA ANTERIOR
set item TIPO-AUTORIZACION "ELIMINAR RENGLON"
start FRMAUTORIZACION
type txtClave 3333
key Enter
expect forms
expect item AUTORIZACION SI
expect item USUARIO-QUE-AUTORIZA "CARMEN PÉREZ (SUPERVISORA)"
)s"},
        {.form = "FRMAUTORIZACION-NEGADA",
         .script = kSession + R"(set item USUARIO-QUE-AUTORIZA ANTERIOR
set item TIPO-AUTORIZACION "ELIMINAR RENGLON"
start FRMAUTORIZACION
type txtClave 1111
key Enter
expect message "Usuario no autorizado!"
answer OK
expect item AUTORIZACION NO
expect item USUARIO-QUE-AUTORIZA ""
)"},
        {.form = "FRMAUTORIZACION-SALIR",
         .script = kSession + R"(set item USUARIO-QUE-AUTORIZA ANTERIOR
start FRMAUTORIZACION
click btnSalir
expect forms
expect item USUARIO-QUE-AUTORIZA ANTERIOR
)"},
        // Kept: the look-ups, the keypad, the price level, the date picker,
        // the reference value, the price check and the information lists.
        {.form = "FRMCONSULTAMESAS",
         .script = kSession + R"(start FRMCONSULTAMESAS
row ListViewConsultaMesas 3
click btnAceptar
expect item MESA-TRAIDO B03
)"},
        {.form = "FRMCONSULTAMESONEROS",
         .script = kSession + R"(start FRMCONSULTAMESONEROS
row ListViewConsultaMesoneros 3
click btnAceptar
expect item MESONERO-TRAIDO "  3"
)"},
        {.form = "FRMTECLADONUMERICO",
         .script = kSession + R"(start FRMTECLADONUMERICO
type txtCodigo E01
click btnAceptar
expect item CODIGO-DEFECTO E01
)"},
        {.form = "FRMESCOGERPRECIO",
         .script = kSession + R"(set item REG-EMP-PAR.NOMBRE-PRECIO-2 MAYOR
set item NRO-PRECIO-DEFECTO 2
start FRMESCOGERPRECIO
expect caption btnPrecio2 "MAYOR               "
key Escape
expect forms
expect item NRO-PRECIO-DEFECTO 2
)"},
        {.form = "FRMFECHA",
         .script = kSession + R"(set item FECHA-LECTURA 20240115
start FRMFECHA
expect month Calendario 202401
date Calendario 20240120
expect item FECHA-LECTURA 20240120
)"},
        {.form = "FRMVR",
         .script = kSession + R"(start FRMVR
clear txtVr
type txtVr 40
click btnActualizar
expect record EMPRESAS 1 VALOR-REFERENCIAL 40.00
expect item REG-EMP-PAR.VALOR-REFERENCIAL 40.00
)"},
        {.form = "FRMCONSULTAPRECIOS",
         .script = kSession + R"s(start FRMCONSULTAPRECIOS
type txtCodigo E01
click btnAceptar
expect text txtNombre "TEQUEÑOS (6 UND)"
)s"},
        {.form = "FRMINFORMACION",
         .setup = kOrderOnS01,
         .script = kSession + R"(start FRMINFORMACION
expect rows ListViewDocumentos 0
expect row ListViewMesas 1 "MESA 1" "JOSÉ RAMÍREZ" "1.241,73" "12:00"
)"},
        // The table operations: the origin given, the area and the last
        // destination tried come back.
        {.form = "FRMMUDARMESA",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item MESA-LECTURA S01
start FRMMUDARMESA
type txtMesa S01
key Enter
expect message "Mesa origen es la misma mesa destino!"
answer OK
click Ambiente(2)
type txtMesa S03
key Enter
answer YES
expect message "Desea mudar la mesa?"
expect forms
expect no record PEDIDOS-T S01
expect record PEDIDOS-T S03 MESONERO 2
expect item AMBIENTE-TRABAJO 2
expect item MESA-DESTINO-LECTURA S03
)"},
        {.form = "FRMMUDARPRODUCTOMESA",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 003
start FRMMUDARPRODUCTOMESA
type txtMesa S01
key Enter
expect message "Mesa origen es la misma mesa destino!"
answer OK
click Ambiente(2)
type txtMesa S03
key Enter
expect form FRMMUDARPRODUCTO
expect caption lblMesaDestino S03
)" + kS01Listed + R"(expect record PEDIDOS-T S03 MESONERO 3
click btnSalir
click btnSalir
expect forms
expect item AMBIENTE-TRABAJO 2
expect item MESA-DESTINO-LECTURA S03
)"},
        {.form = "FRMMUDARPRODUCTO",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 003
set item MESA-DESTINO-LECTURA S03
start FRMMUDARPRODUCTO
expect caption lblMesaDestino S03
)" + kS01Listed + R"(expect rows ListViewPedidoDestino 1
expect record PEDIDOS-T S03 MESONERO 3
)"},
        // Kept: the reopen screen reads nothing and answers the area shown.
        {.form = "FRMREABRIRMESA",
         .script = kSession + R"(start FRMREABRIRMESA
expect item AMBIENTE-TRABAJO 1
click Ambiente(2)
click btnSalir
expect item AMBIENTE-TRABAJO 2
)"},
        // The options menu over an order: its discount and its cancel work on
        // the table given; the waiter change answers through it.
        {.form = "FRMOPCIONESADICIONALES",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item REG-07-PAR.DESCUENTO 1
set item ORIGEN-OPCIONES "DESDE PEDIDOS"
set item MESA-LECTURA S01
start FRMOPCIONESADICIONALES
expect enabled btnDescuento YES
click btnDescuento
type txtDescuento 10
click btnAplicar
expect forms
expect record PEDIDOS-T S01 DESCUENTO 10.00
expect item DESCUENTO-APLICADO SI
)"},
        {.form = "FRMOPCIONESADICIONALES-ANULAR",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item REG-USR-PAR.ANULAR-MESA 1
set item ORIGEN-OPCIONES "DESDE PEDIDOS"
set item MESA-LECTURA S01
start FRMOPCIONESADICIONALES
click btnAnularPedido
answer YES
expect message "Desea eliminar pedido?"
expect forms
expect item PEDIDO-ELIMINADO 1
expect no record PEDIDOS-T S01
)"},
        {.form = "FRMOPCIONESADICIONALES-MESONERO",
         .script = kSession + R"(set item ORIGEN-OPCIONES "DESDE PEDIDOS"
set item MESONERO-LECTURA 002
start FRMOPCIONESADICIONALES
click btnCambiarMesonero
expect form FRMCAMBIARMESONERO
expect item MESONERO-LECTURA 002
click mesonero(3)
expect forms
expect item MESONERO-CAMBIADO SI
expect item MESONERO-LECTURA 003
)"},
        // The line dialogs. Kept: quantity, comment, repeat, product look-up.
        {.form = "FRMCANTIDAD",
         .script = kSession + R"(set item REG-USR-PAR.QUITAR-PORCENTAJE 1
set item CANTIDAD-DEFECTO 3
start FRMCANTIDAD
click btnQuitarPorcentaje
expect forms
expect item CANTIDAD-DEFECTO 3
expect item QUITAR-PORCENTAJE 1
)"},
        {.form = "FRMPRECIO",
         .script = kSession + R"(start FRMPRECIO
type txtPrecio 12,50
click btnAceptar
expect forms
expect item PRECIO-LECTURA 12.50
)"},
        {.form = "FRMCOMENTARIO",
         .script = kSession + R"(start FRMCOMENTARIO
click BtnComentario(14)
click BtnComentario(8)
click btnAceptar
expect item PRODUCTO-COMENTARIO AI
)"},
        {.form = "FRMREPETIRRENGLON",
         .script = kSession + R"(start FRMREPETIRRENGLON
type txtRenglon 2
click btnAceptar
expect item RENGLON-REPETIR 2
)"},
        {.form = "FRMCONSULTAPRODUCTOS",
         .script = kSession + R"(set item VIENE-CON-ENTER 1
set item PRODUCTO-CON-ENTER TEQUE
start FRMCONSULTAPRODUCTOS
expect rows ListViewConsultaProductos 1
row ListViewConsultaProductos 1
expect item PRODUCTO-TRAIDO E01
)"},
        {.form = "FRMREDUCIRRENGLON",
         .records = kTwoLinesOnS05,
         .script = kSession + R"(set item MESA-LECTURA S05
start FRMREDUCIRRENGLON
type txtRenglon 1
click btnAceptar
expect no message
expect record PEDIDOS-R "S05                 11000000" CANTIDAD 1.000
expect record PEDIDOS-R "S05                 11000000" SUBTOTAL 219.00
)"},
        // The voided-line tickets' cash box exists: no "Caja no existe!".
        {.form = "FRMELIMINARRENGLON",
         .records = kTwoLinesOnS05,
         .script = kSession + R"(set item REG-07-PAR.IMPRIME-ANULACIONES 1
set item USUARIO-QUE-AUTORIZA "LA SUPERVISORA"
set item MESA-LECTURA S05
set item CAJA-LECTURA 01
start FRMELIMINARRENGLON
type txtRenglon 1
type txtMotivo "Cliente cambió"
click btnAceptar
expect no message
expect no record PEDIDOS-R "S05                 11000000"
expect record PEDIDOS-R "S05                 11000100" RENGLON 1
expect record AUDITORIAS 0120240305120000001 AUTORIZADO-POR "LA SUPERVISORA"
)"},
        {.form = "FRMDESCUENTOTOTAL",
         .records = kTwoLinesOnS05,
         .script = kSession + R"(set item MESA-LECTURA S05
start FRMDESCUENTOTOTAL
type txtDescuento 10
click btnAplicar
expect record PEDIDOS-T S05 DESCUENTO 10.00
expect record PEDIDOS-R "S05                 11000000" SUBTOTAL 394.20
expect item DESCUENTO-APLICADO SI
)"},
    });
}

// What the printing rows work on, over the demonstration's records: table
// S01's open order of two lines not yet sent (a kitchen line on printers 02
// and 03, a bar line on 03), the same two lines invoiced in 0100000601, the
// closed document 0100000600 in the history, and cash box 05, whose kitchen
// templates (written by the test) print who authorized a removal.
const std::string kPrintRecords = R"json({
 "CAJAS": [{"ESTATUS": "0", "CAJA": 5, "NOMBRE": "CAJA DE PRUEBA", "IMPRIME-DOCUMENTOS": 1, "IMPRESORA": 1,
            "IMPRIME-COMANDAS": 1, "LINEAS-ENCABEZADO-COMANDA": 7, "LINEAS-RENGLONES-COMANDA": 1,
            "LINEAS-PIE-COMANDA": 3, "COPIAS-COMANDA": 1, "IMPRIME-ANULACIONES": 1}],
 "PEDIDOS-T": [{"MESA": "S01", "MESONERO": 2, "SUBTOTAL": "125.00", "MONTO-IVA": "20.00", "TOTAL": "145.00",
                "BASE-IMPONIBLE": "125.00", "HORA": "12000000", "PRECUENTA-IMPRESA": "N"}],
 "PEDIDOS-R": [
  {"MESA": "S01", "HORA-RENGLON": "12000000", "MESA-RENGLON": "S01", "RENGLON": 1, "PRODUCTO": "E01",
   "DESCRIPCION": "TEQUEÑOS (6 UND)", "CANTIDAD": "2.000", "PRECIO": "45.00", "SUBTOTAL": "90.00",
   "TASA-IVA": "16.00", "IMPRIME-COMANDA": 1, "IMPRESORA-1": 2, "IMPRESORA-2": 3},
  {"MESA": "S01", "HORA-RENGLON": "12000001", "MESA-RENGLON": "S01", "RENGLON": 2, "PRODUCTO": "B02",
   "DESCRIPCION": "PAPELÓN CON LIMÓN", "CANTIDAD": "1.000", "PRECIO": "35.00", "SUBTOTAL": "35.00",
   "TASA-IVA": "16.00", "IMPRIME-COMANDA": 1, "IMPRESORA-1": 3}],
 "FACTURAS-T": [{"ESTADO": "C", "DOCUMENTO": "0100000601", "FECHA": "20240305", "DOCUMENTO-2": "0100000601",
                 "MESONERO": 2, "MESA": "S01", "SUBTOTAL": "125.00", "MONTO-IVA": "20.00", "TOTAL": "145.00",
                 "HORA": "11000000", "TIPO-MESA": 1, "USUARIO": "1111", "PAGO-TIPO-1": 1,
                 "PAGO-MONTO-1": "145.00", "TOTAL-PAGOS": "145.00"}],
 "FACTURAS-R": [
  {"DOCUMENTO": "0100000601", "RENGLON": 1, "MESA": "S01", "RENGLON-2": 1, "PRODUCTO": "E01", "PRODUCTO-2": "E01",
   "FECHA": "20240305", "FECHA-2": "20240305", "PRODUCTO-3": "E01", "DESCRIPCION": "TEQUEÑOS (6 UND)",
   "CANTIDAD": "2.000", "PRECIO": "45.00", "SUBTOTAL": "90.00", "TASA-IVA": "16.00", "IMPRIME-COMANDA": 1,
   "IMPRESORA-1": 2, "IMPRESORA-2": 3},
  {"DOCUMENTO": "0100000601", "RENGLON": 2, "MESA": "S01", "RENGLON-2": 2, "PRODUCTO": "B02", "PRODUCTO-2": "B02",
   "FECHA": "20240305", "FECHA-2": "20240305", "PRODUCTO-3": "B02", "DESCRIPCION": "PAPELÓN CON LIMÓN",
   "CANTIDAD": "1.000", "PRECIO": "35.00", "SUBTOTAL": "35.00", "TASA-IVA": "16.00", "IMPRIME-COMANDA": 1,
   "IMPRESORA-1": 3}],
 "HISTORICO-T": [{"ESTADO": "C", "DOCUMENTO": "0100000600", "FECHA": "20240304", "DOCUMENTO-2": "0100000600",
                  "MESONERO": 2, "MESA": "S02", "NUMERO-CIERRE": "00000001", "SUBTOTAL": "45.00",
                  "MONTO-IVA": "7.20", "TOTAL": "52.20", "HORA": "20153000", "TIPO-MESA": 1, "USUARIO": "1111",
                  "PAGO-TIPO-1": 1, "PAGO-MONTO-1": "52.20", "TOTAL-PAGOS": "52.20"}],
 "HISTORICO-R": [{"DOCUMENTO": "0100000600", "RENGLON": 1, "MESA": "S02", "RENGLON-2": 1, "PRODUCTO": "E01",
                  "PRODUCTO-2": "E01", "FECHA": "20240304", "FECHA-2": "20240304", "PRODUCTO-3": "E01",
                  "DESCRIPCION": "TEQUEÑOS (6 UND)", "CANTIDAD": "1.000", "PRECIO": "45.00", "SUBTOTAL": "45.00",
                  "TASA-IVA": "16.00"}]
})json";

// `text` with every `from` replaced by `to`.
static std::string replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes)
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// The switches the kitchen ticket forms look at before they print, and the
// cash box they print for.
const std::string kKitchenSession = kSession + R"(set item REG-07-PAR.IMPRIME-COMANDAS 1
set item REG-07-PAR.IMPRIME-ANULACIONES 1
set item REG-EMP-PAR.COMANDAS-ACTIVAS 1
set item CAJA-LECTURA 01
)";

// The workstation's current table prints no document: `form` shows that it
// reads REG-08-PAR.
static std::string tableRefuses(const std::string& form) {
    return "set item REG-08-PAR.NO-IMPRIME-DOCUMENTO 1\nstart " + form +
           "\nexpect message \"Mesa tiene en configuración no imprime documento!\"\n";
}

// The document forms, the pre-bill, the kitchen and voided-line tickets, the
// fiscal printing forms, the invoice generation and the fiscal status. A row
// named FORM-WHAT opens FORM to show WHAT it reads.
TEST_F(OpenedByName, DocumentsTicketsAndFiscalPrinters) {
    // Cash box 05's kitchen templates: those of cash box 01, the footer
    // naming who authorized a removal.
    const fs::path data = root_ / "demo" / "DATA";
    for (const char* part : {"ENCABEZADCOM", "RENGLONESCOM"})
        fs::copy_file(data / (std::string(part) + "01.TXT"), data / (std::string(part) + "05.TXT"),
                      fs::copy_options::overwrite_existing);
    std::ofstream(data / "PIEPAGINACOM05.TXT", std::ios::binary) << "----\nAUTORIZA: @012A30\n@021A40\n";

    // Each row's form name and script, whole before the rows point into them.
    std::vector<std::pair<std::string, std::string>> runs{
        // The designer export runs the printer its caller gives on the
        // variable file; format P: CAJA-FORMATO-P governs (cash box 05
        // prints no copies).
        {"FRMIMPRIMIRDISENADOR", kSession + R"(set item REFERENCIA-07 0100000601
set item IMPRESORAS.COMANDO "IMPRIMIR.BAT CAJA1"
start FRMIMPRIMIRDISENADOR
expect no message
expect command "IMPRIMIR.BAT CAJA1 DOCUMENTOS\\01-00000601.VRB"
expect file DOCUMENTOS\01-00000601.VRB contains 01-00000601
)"},
        {"FRMIMPRIMIRDISENADOR-P", kSession + R"(set item REFERENCIA-07 0100000601
set item TIPO-FACTURA P
set item REG-07-PAR.CAJA-FORMATO-P 05
start FRMIMPRIMIRDISENADOR
expect message "Nro. de copias es Cero (0)!"
)"},
        {"FRMIMPRIMIRDISENADOR-MESA",
         kSession + "set item REFERENCIA-07 0100000601\n" + tableRefuses("FRMIMPRIMIRDISENADOR")},
        {"FRMIMPRIMIRPRECUENTA", kSession + R"(set item REG-07-PAR.FORMATO 11
set item MESA-LECTURA S01
start FRMIMPRIMIRPRECUENTA
expect no message
expect file DOCUMENTOS\S0-12000000.PRE contains "MESA: MESA 1"
expect record PEDIDOS-T S01 PRECUENTA-IMPRESA S
)"},
        {"FRMIMPRIMIRPRECUENTA-MESA", kSession + "set item REG-07-PAR.FORMATO 11\nset item MESA-LECTURA S01\n" +
                                          tableRefuses("FRMIMPRIMIRPRECUENTA")},
        // An invoice of fiscal cash box 03 (REG-07-PAR.SERIE) made from
        // 0100000601 and printed on its Bixolon, for a table that prints no
        // document: the invoice is written all the same.
        {"FRMGENERARFACTURA", kSession + R"(set item REG-07-PAR.SERIE 03
set item REFERENCIA-07 0100000601
set item REG-08-PAR.NO-IMPRIME-DOCUMENTO 1
start FRMGENERARFACTURA
expect message "Mesa tiene en configuración no imprime documento!"
answer OK
expect item DOCUMENTO-FISCAL 0300000001
expect record FACTURAS-T 0300000001 DOCUMENTO-ORIGEN 0100000601
)"},
        // Nothing goes in; its answer comes back (it worked before).
        {"FRMSTATUSFISCAL", kSession + R"(start FRMSTATUSFISCAL
expect item RESPUESTA-FISCAL 1
)"},
    };

    // Fault 3: the history document in its own cash box's format (TIPO-FACTURA
    // 1); the current one in that of the station's CAJA-FORMATO-9 (9): cash
    // box 02's templates and printer, the document's own file name.
    for (const auto& [form, document, format, printer] :
         {std::tuple{"FRMIMPRIMIRDOCUMENTOH", "0100000600", "1", "CAJA1"},
          std::tuple{"FRMIMPRIMIRDOCUMENTO", "0100000601", "9", "CAJA2"}}) {
        const std::vector<std::pair<std::string, std::string>> names{
            {"{form}", form}, {"{document}", document}, {"{format}", format}, {"{printer}", printer},
            {"{cc-nnnnnnnn}", std::string(document).insert(2, "-")}};
        runs.emplace_back(form, kSession + replaced(R"(set item REFERENCIA-07 {document}
set item TIPO-FACTURA {format}
set item REG-07-PAR.CAJA-FORMATO-9 02
start {form}
expect no message
expect command "IMPRIMIR.BAT {printer} DOCUMENTOS\\{cc-nnnnnnnn}.TXT"
expect file DOCUMENTOS\{cc-nnnnnnnn}.TXT contains "FACTURA: {cc-nnnnnnnn}"
)",
                                                    names));
        runs.emplace_back(std::string(form) + "-MESA",
                          kSession + replaced("set item REFERENCIA-07 {document}\n", names) + tableRefuses(form));
    }

    // Each voided-line form prints a removed line sent on its slot (printer
    // 02 on slot 1, 03 on slot 2): the line, its table, the cash box whose
    // templates print, the supervisor.
    for (const auto& [form, slot, printer] : {std::tuple{"FRMIMPRIMIRANULACION", "1", "2"},
                                              std::tuple{"FRMIMPRIMIRANULACION2", "2", "3"}}) {
        const std::vector<std::pair<std::string, std::string>> names{
            {"{form}", form}, {"{slot}", slot}, {"{printer}", printer}};
        runs.emplace_back(form, kKitchenSession + replaced(R"s(set item CAJA-LECTURA 05
set item MESA-LECTURA S01
set item USUARIO-QUE-AUTORIZA "LUIS MORENO"
set item REG-ANULACION.MESA S01
set item REG-ANULACION.PRODUCTO E01
set item REG-ANULACION.DESCRIPCION "TEQUEÑOS (6 UND)"
set item REG-ANULACION.CANTIDAD 1
set item REG-ANULACION.IMPRIME-COMANDA 1
set item REG-ANULACION.COMANDA-{slot}-IMPRESA 1
set item REG-ANULACION.IMPRESORA-{slot} {printer}
start {form}
expect no message
expect file COMANDAS\0{printer}-00000001.TXT contains "TEQUEÑOS"
expect file COMANDAS\0{printer}-00000001.TXT contains "MESA: MESA 1"
expect file COMANDAS\0{printer}-00000001.TXT contains "AUTORIZA: LUIS MORENO"
)s",
                                                           names));
    }

    // Fault 2: each kitchen ticket form prints table S01's order (TIPO-FACTURA
    // 2) or the lines of invoice REFERENCIA-07 (3) for cash box CAJA-LECTURA;
    // all but the slot-2 test form look at the table's switch.
    struct Kitchen {
        std::string form, ticket, slot;
        bool tableSwitch;
    };
    for (const Kitchen& k : std::vector<Kitchen>{{"FRMIMPRIMIRCOMANDA", "01-02-00000001", "1", true},
                                                 {"FRMIMPRIMIRCOMANDA2", "01-03-00000001", "2", true},
                                                 {"FRMIMPRIMIRCOMANDAPRUEBA", "01-02-00000001", "1", true},
                                                 {"FRMIMPRIMIRCOMANDAPRUEBA2", "01-03-00000001", "2", false}}) {
        const std::vector<std::pair<std::string, std::string>> names{{"{form}", k.form}, {"{ticket}", k.ticket},
                                                                     {"{slot}", k.slot}};
        runs.emplace_back(k.form, kKitchenSession + replaced(R"(set item MESA-LECTURA S01
set item TIPO-FACTURA 2
start {form}
expect no message
expect file COMANDAS\{ticket}.TXT contains "MESA: MESA 1"
expect record PEDIDOS-R "S01                 12000000" COMANDA-{slot}-IMPRESA 1
)",
                                                                 names));
        runs.emplace_back(k.form + "-FACTURA", kKitchenSession + replaced(R"(set item TIPO-FACTURA 3
set item REFERENCIA-07 0100000601
start {form}
expect no message
expect record FACTURAS-R 0100000601001 COMANDA-{slot}-IMPRESA 1
)",
                                                                              names));
        if (k.tableSwitch)
            runs.emplace_back(k.form + "-MESA",
                              kKitchenSession + "set item MESA-LECTURA S01\n" + tableRefuses(k.form));
    }

    // Each fiscal printing form and its history twin prints the document
    // REFERENCIA-07 as a credit note (TIPO-FISCAL 2; a family whose credit
    // notes have a template set of their own finds none here), at the rates
    // in force; the current table's switch stops it.
    const std::string rates = kSession + "set item REG-IVA-PAR.TASA-1 16.00\nset item REG-IVA-PAR.TASA-2 8.00\n"
                                         "set item REG-IVA-PAR.TASA-3 31.00\n";
    const std::string ncr = "expect no message\nexpect file DOCUMENTOS\\{cc}-{number}.NCR exists\n";
    const auto noTemplates = [](const std::string& code) {
        return "expect message \"No se encuentra el formato DATA\\\\ENCABEZAD" + code +
               ".TXT: el documento no fue impreso!\"\n";
    };
    for (const auto& [twin, document] : {std::pair{"", "0300000902"}, std::pair{"H", "0300000801"}})
        for (const auto& [family, creditNote] : std::vector<std::pair<std::string, std::string>>{
                 {"FRMIMPRIMIRBIXOLON", ncr},
                 {"FRMIMPRIMIRPP9", noTemplates("DT")},
                 {"FRMIMPRIMIRDT230", noTemplates("DT")},
                 {"FRMIMPRIMIREPSON", ncr},
                 {"FRMIMPRIMIRBMC", ncr},
                 {"FRMIMPRIMIRBEMATECH", noTemplates("BM")}}) {
            const std::string form = family + twin;
            const std::vector<std::pair<std::string, std::string>> names{
                {"{form}", form}, {"{document}", document}, {"{cc}", std::string(document).substr(0, 2)},
                {"{number}", std::string(document).substr(2)}};
            runs.emplace_back(form, rates + replaced("set item REFERENCIA-07 {document}\nset item TIPO-FISCAL 2\n"
                                                        "start {form}\n" + creditNote,
                                                        names));
            runs.emplace_back(form + "-MESA",
                              kSession + replaced("set item REFERENCIA-07 {document}\n", names) + tableRefuses(form));
        }

    std::vector<Row> rows;
    for (const auto& [form, script] : runs)
        rows.push_back({.form = form.c_str(), .records = kPrintRecords, .script = script});
    runRows(rows);

    for (const char* part : {"ENCABEZADCOM05.TXT", "RENGLONESCOM05.TXT", "PIEPAGINACOM05.TXT"})
        fs::remove(data / part);
}

namespace {

// The day of cash box 03 the print-only box reports read: a paid invoice of
// waiter 001 (MOSTRADOR) with two PAPELÓN CON LIMÓN, a saved cash count, an
// expense and a removed line.
const std::string kBox03Day = R"({
"FACTURAS-T": [{"ESTADO": "C", "DOCUMENTO": "0300000001", "MESONERO": 1, "SUBTOTAL": "8.00", "TOTAL": "8.00"}],
"FACTURAS-R": [{"DOCUMENTO": "0300000001", "RENGLON": 1, "PRODUCTO": "B01", "CANTIDAD": "2.000", "SUBTOTAL": "8.00"}],
"CONTEODINERO": [{"CAJA": 3, "DIVISAS": "10.00", "TOTAL": "365.00"}],
"GASTOS": [{"CAJA": 3, "HORA": "11000000", "CONCEPTO": "HIELO", "MONTO": "10.00"}],
"AUDITORIAS": [{"CAJA": 3, "FECHA": 20240305, "HORA": "11300000", "TIPO-REGISTRO": "1", "MESA": "S01",
                "PRODUCTO": "B01", "CANTIDAD": "1.00", "MONTO": "4.00"}]
})";

// The cash box the receivables and the print-only reports are asked for.
const std::string kBox03 = "set item CAJA-GLOBAL-EXTERNAL 03\n";

// The demonstration's customer V12345678 pays her debts at cash box 03, and
// her payment screen shows it.
const std::string kAnasDebts =
    "set item CLIENTE-TRAIDO V12345678\nset item NOMBREPAGADOR \"ANA LUCÍA MENDOZA\"\n" + kBox03;
const std::string kPaymentOfAnasDebt =
    "expect caption lblRif V12345678\nexpect caption lblCliente \"ANA LUCÍA MENDOZA\"\nexpect caption lblCaja 03\n";

// Debt 00000862 of the demonstration's customer V12345678 (87,00) as entry 1
// of the debts the receivables payment screen pays.
const std::string kDebt862 = "00000862" + std::string(792, '0') + "0000000008700";

// A document query opened for `purpose` (TIPO-CONSULTA): the button of that
// purpose `shown`, the other `hidden`.
Row documentQuery(const char* form, const std::string& purpose, const std::string& shown, const std::string& hidden) {
    return {.form = form,
            .script = kSession + "set item TIPO-CONSULTA \"" + purpose + "\"\nstart " + form + "\nexpect visible " +
                      shown + " YES\nexpect visible " + hidden + " NO\n"};
}

// A report form that writes its file and closes as it opens: `items` set,
// the form started, what its file `shows`.
Row builtAtOnce(const char* form, const std::string& records, const std::string& items, const std::string& shows) {
    return {.form = form,
            .records = records,
            .script = kSession + items + "start " + form + "\nexpect ended\n" + shows};
}

} // namespace

// The payment screen, the customer dialog and look-up, the receivables
// screens, the document queries, the cash count and expenses, the close and
// the reports.
TEST_F(OpenedByName, PaymentsQueriesAndReports) {
    runRows({
        // The order paid first: the take-away table's order of MESA-LECTURA,
        // accepted without the question; the currency slots are the screen's
        // own, and an amount marked typed in dollars is converted.
        {.form = "FRMCANCELACION",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item REG-EMP-PAR.FACTOR-DIVISA-1 36.50
set item ORIGEN-CANCELACION PEDIDO
set item MESA-LECTURA S01
set item REG-08-PAR.PARA-LLEVAR 1
set item REG-08-PAR.MONTO-AUTOMATICO 1
start FRMCANCELACION
expect caption lblMesa S01
expect caption lblCaja 0
expect caption lblTotalFactura "1.241,73"
expect item NUMERO-FORMAS-PAGO 9
expect item INDICE-DIVISA1 6
expect item INDICE-DIVISA2 7
type txtMonto(6) 10
set item DIVISAS1-MANUAL SI
click btnBorrar
expect text txtMonto(6) "36,50"
expect item DIVISAS1-MANUAL NO
click btnBorrarTodo
type txtMonto(2) "1241,73"
key Enter
click btnAceptar
expect ended
expect item DOCUMENTO-PAGADO SI
expect record PEDIDOS-T S01 PAGO-MONTO-2 1241.73
expect record PEDIDOS-T S01 TOTAL-PAGOS 1241.73
)"},
        // DOCUMENTO-PAGADO as the caller preset it, kept when the screen is
        // left (here after finding no invoice to pay).
        {.form = "FRMCANCELACION-SALIR",
         .script = kSession + R"(set item DOCUMENTO-PAGADO SI
start FRMCANCELACION
expect message "Factura título no existe!"
answer OK
click btnSalir
expect ended
expect item DOCUMENTO-PAGADO SI
)"},
        // The customer of the order of MESA-LECTURA; the decree payment form
        // it stamped is its answer (cash, whatever the caller gave, where the
        // decree does not apply).
        {.form = "FRMDATOSCLIENTE",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item ACTUALIZACION-CLIENTE PEDIDO
set item MESA-LECTURA S01
set item FORMA-PAGO-2602 1
start FRMDATOSCLIENTE
type txtDatosCliente(1) V12345678
key Enter
expect text txtDatosCliente(2) "ANA LUCÍA MENDOZA"
click btnAceptar
expect ended
expect record PEDIDOS-T S01 RIF-CLIENTE V12345678
expect record PEDIDOS-T S01 FORMA-PAGO-2602 2
expect item FORMA-PAGO-2602 2
)"},
        // Under the decree, the payment form preset shows; the one chosen
        // last goes back.
        {.form = "FRMDATOSCLIENTE-2602",
         .script = kSession + R"(set item REG-EMP-PAR.DECRETO-2602 1
set item IVA-DECRETO-2602 9
set item ACTUALIZACION-CLIENTE PEDIDO
set item FORMA-PAGO-2602 1
start FRMDATOSCLIENTE
expect caption btnFormaPago "1 - MEDIO ELECTRONICO"
click btnFormaPago
click btnSalir
expect ended
expect item FORMA-PAGO-2602 2
)"},
        // Worked already: the cash box's list length.
        {.form = "FRMCONSULTACLIENTES",
         .script = kSession + R"(set item REG-07-PAR.MAXIMO-CLIENTES 2
start FRMCONSULTACLIENTES
expect rows ListViewConsultaClientes 2
)"},
        // The cash box of the receivables reaches their payment.
        {.form = "FRMCUENTASPORCOBRAR",
         .script = kSession + kBox03 + R"(start FRMCUENTASPORCOBRAR
type txtCodigoCliente V12345678
key Enter
expect item EXISTE-REGISTRO 1
click btnPagos
expect form FRMCANCELACUENTASPORCOBRAR
row ListViewCxC 2
expect form FRMCANCELACIONCUENTASPORCOBRAR
expect caption lblCaja 03
)"},
        {.form = "FRMCANCELACUENTASPORCOBRAR",
         .script = kSession + kAnasDebts + R"(start FRMCANCELACUENTASPORCOBRAR
expect caption lblPagador "ANA LUCÍA MENDOZA"
expect rows ListViewCxC 2
row ListViewCxC 2
expect form FRMCANCELACIONCUENTASPORCOBRAR
)" + kPaymentOfAnasDebt},
        {.form = "FRMCANCELACIONCUENTASPORCOBRAR",
         .script = kSession + kAnasDebts + "set item ARREGLO-PAGO \"" + kDebt862 + R"("
start FRMCANCELACIONCUENTASPORCOBRAR
expect caption lblConsecutivo 862
expect caption lblTotalFactura "87,00"
)" + kPaymentOfAnasDebt + R"(type txtMonto(1) 87
key Enter
click btnAceptar
expect message "Desea cancelar el documento?"
answer YES
expect ended
expect record CUENTASPORCOBRAR "V12345678   0000086212000000" CAJA 3
expect record CUENTASPORCOBRAR "V12345678   0000086212000000" MONTO -87.00
)"},
        // Worked already: the purpose hides the other button.
        documentQuery("FRMCONSULTADOCUMENTOS", "REIMPRIMIR DOCUMENTO", "btnImprimir", "btnAnular"),
        documentQuery("FRMCONSULTADOCUMENTOSH", "ANULAR DOCUMENTO", "btnAnular", "btnImprimir"),
        // The box chosen and whether it has a saved count are the screen's own.
        {.form = "FRMCONTARDINERO",
         .records = kBox03Day,
         .script = kSession + R"(set item REG-USR-PAR.TODAS-LAS-CAJAS 0
set item REG-07-PAR.CAJA 03
start FRMCONTARDINERO
expect listitems cmbCaja 2
select cmbCaja 2
expect message "Desea Borrar el Conteo de Dinero?"
answer NO
expect item CAJA-GLOBAL-EXTERNAL 03
expect item EXISTE-REGISTRO 1
)"},
        // Worked already: the workstation's cash box.
        {.form = "FRMGASTOS",
         .script = kSession + R"(set item REG-07-PAR.CAJA 02
start FRMGASTOS
expect text txtCaja 02
)"},
        // A Z close run before a box is chosen sends the fiscal Z report to
        // the printer the caller left in IMPRESORA-PARA-CORTESXZ.
        {.form = "FRMCIERRECAJA",
         .script = kSession + R"(set item TIPO-CIERRE "CORTE Z"
set item IMPRESORA-PARA-CORTESXZ 07
start FRMCIERRECAJA
expect visible btnSoloReporteZ YES
expect item IMPRESORA-PARA-CORTESXZ 07
click btnAceptar
expect message "Montos en Cero(0)!"
answer OK
expect message "Está Seguro de realizar el CORTE Z de la Impresora?"
answer YES
expect command ZEPSON.BAT
)"},
        // Worked already: the batch for the close, on the workstation's box.
        builtAtOnce("FRMREPVENTASDOCUMENTOS", "", "set item ORIGENREPORTEVDOCUMENTOS \"CIERRE DE CAJA\"\n",
                    "expect file REPORTES\\VDOCUMENTOS.TXT line 4 \"  ** Ventas por Docum. de Caja:01   **    \"\n"),
        // The batch for the close, on the cash box asked for.
        builtAtOnce("FRMREPVENTASPRODUCTOS", "", "set item ORIGENREPORTEVPRODUCTOS \"CIERRE DE CAJA\"\n" + kBox03,
                    "expect file REPORTES\\VPRODUCTOS.TXT line 4 \"  ** Ventas por Prod. de Caja: 03  **     \"\n"),
        // Worked already: the rest read the context, or CAJA-GLOBAL-EXTERNAL.
        builtAtOnce("FRMREPVENTASMESONEROS", "", "set item REG-07-PAR.CIERRE-VENTAS-MESONEROS 1\n",
                    "expect file REPORTES\\VMESONEROS.TXT contains \"** Ventas por Mesoneros..:\"\n"),
        builtAtOnce("FRMREPKARDEXLINEAL", "", "", "expect file REPORTES\\OPERACIONES.TXT contains 05/03/2024\n"),
        builtAtOnce("FRMREPCONTARDINERO", kBox03Day, kBox03,
                    "expect file REPORTES\\CONTEO.TXT contains \"Reporte de Conteo de Dinero de Caja:  03\"\n"),
        builtAtOnce("FRMREPGASTOS", kBox03Day, kBox03,
                    "expect file REPORTES\\GASTOS.TXT contains \"** Reporte de Gastos Caja:03   **\"\n"),
        builtAtOnce("FRMREPAUDITORIAS", kBox03Day, kBox03,
                    "expect file REPORTES\\AUDITORIAS.TXT contains \"** Reporte de Auditorias: 03  **\"\n"),
        builtAtOnce("FRMREPVENTASPRODSMESONS", kBox03Day, kBox03,
                    "expect file REPORTES\\VPRODSMESONS.TXT contains \"PAPELÓN CON\"\n"),
        builtAtOnce("FRMREPVENTASPRODMESON", kBox03Day, kBox03 + "set item REG-07-PAR.CODIGO-220 \"B01  \"\n",
                    "expect file REPORTES\\VPRODMESON.TXT contains \"** Ventas Producto x Mesonero: B01 **\"\n"
                    "expect file REPORTES\\VPRODMESON.TXT contains \"MOSTRADOR      2.000\"\n"),
    });
}
