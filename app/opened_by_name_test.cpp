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
    // at the screens, say); "" none.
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

    // Each row on a fresh copy of the demonstration.
    void runRows(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.form);
            const fs::path install = root_ / row.form;
            fs::remove_all(install);
            fs::copy(root_ / "demo", install, fs::copy_options::recursive);
            if (!row.records.empty()) {
                const fs::path records = root_ / (std::string(row.form) + ".json");
                std::ofstream(records) << row.records;
                ASSERT_EQ(ludramek::test_support::runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek-data",
                                                             {"load", "--folder", (install / "DATA").string(),
                                                              records.string()})
                              .exitCode,
                          0);
            }
            if (!row.setup.empty()) ASSERT_EQ(run(install, std::string(row.form) + "-setup", row.setup), "");
            const std::string said = run(install, row.form, row.script);
            if (row.fails.empty())
                EXPECT_EQ(said, "");
            else
                EXPECT_NE(said.find(row.fails), std::string::npos) << said;
            fs::remove_all(install);
        }
    }

    static fs::path root_;
};

fs::path OpenedByName::root_;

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

// The tables, the order screen and what it opens: line dialogs, table
// operations, the options menu, the customer display.
TEST_F(OpenedByName, TablesOrdersAndLines) {
    runRows({
        {.form = "FRMPANTALLACLIENTE",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item MESA-LECTURA S01
start FRMPANTALLACLIENTE
expect rows ListViewPedido 4
)"},
    });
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
