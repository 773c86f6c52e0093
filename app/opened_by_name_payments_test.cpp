// The payment screen, the customer dialog and look-up, the receivables
// screens, the document queries, the cash count and expenses, the close and
// the reports, opened by name.
#include "app/testing/opened_by_name.h"

using namespace ludramek::test_support;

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
        // Opened from a table choice, the screen takes the table's lock: a
        // table whose order another workstation has open is refused.
        {.form = "FRMCANCELACION-ESCOGER-MESA",
         .script = R"(type txtClave 1111
key Enter
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
workstation B
)" + kSession + R"(set item ORIGEN-CANCELACION "ESCOGER MESA"
set item MESA-LECTURA S01
start FRMCANCELACION
expect message "Mesa bloqueada por otra estación!" title Ludramek icon stop
answer OK
expect ended
)"},
        // From a table choice at a quick-sale cash box: the red table's
        // unpaid invoice DOCUMENTO-A-CANCELAR is paid, not the table's order.
        {.form = "FRMCANCELACION-ESCOGER-MESA-CAJA-RAPIDA",
         .records = R"({"FACTURAS-T": [{"ESTADO": " ", "DOCUMENTO": "0200000777", "FECHA": "20240305",
                         "DOCUMENTO-2": "0200000777", "FECHA-MESONERO": "20240305", "MESA": "LL01",
                         "FECHA-MESA": "20240305", "FECHA-CLIENTE": "20240305", "SUBTOTAL": "100.00",
                         "MONTO-IVA": "16.00", "TOTAL": "116.00"}]})",
         .script = kSession + R"(set item REG-07-PAR.CAJA 02
set item REG-07-PAR.CAJA-RAPIDA 1
set item ORIGEN-CANCELACION "ESCOGER MESA"
set item MESA-LECTURA LL01
set item DOCUMENTO-A-CANCELAR 0200000777
start FRMCANCELACION
expect caption lblConsecutivo 777
expect caption lblTotalFactura "116,00"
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
        // Opened for both purposes: its print button makes it a reprint
        // query from the press on, also while the print right is asked.
        {.form = "FRMCONSULTADOCUMENTOS",
         .script = kSession + R"(set item TIPO-CONSULTA ""
start FRMCONSULTADOCUMENTOS
expect visible btnImprimir YES
row ListViewDocumentos 1
click btnImprimir
expect form FRMAUTORIZACION
expect item TIPO-CONSULTA "REIMPRIMIR DOCUMENTO"
click btnSalir
expect form FRMCONSULTADOCUMENTOS
expect item TIPO-CONSULTA "REIMPRIMIR DOCUMENTO"
)"},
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
