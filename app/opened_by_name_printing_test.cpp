// The document forms, the pre-bill, the kitchen and voided-line tickets, the
// fiscal printing forms, the invoice generation and the fiscal status, opened
// by name.
#include "app/testing/opened_by_name.h"

#include <tuple>

namespace fs = std::filesystem;
using namespace ludramek::test_support;

namespace {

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

// The switches the kitchen ticket forms look at before they print, and the
// cash box they print for.
const std::string kKitchenSession = kSession + R"(set item REG-07-PAR.IMPRIME-COMANDAS 1
set item REG-07-PAR.IMPRIME-ANULACIONES 1
set item REG-EMP-PAR.COMANDAS-ACTIVAS 1
set item CAJA-LECTURA 01
)";

// The workstation's current table prints no document: `form` shows that it
// reads REG-08-PAR.
std::string tableRefuses(const std::string& form) {
    return "set item REG-08-PAR.NO-IMPRIME-DOCUMENTO 1\nstart " + form +
           "\nexpect message \"Mesa tiene en configuración no imprime documento!\"\n";
}

} // namespace

// The document forms, the pre-bill, the kitchen and voided-line tickets, the
// fiscal printing forms, the invoice generation and the fiscal status. A row
// named FORM-WHAT opens FORM to show WHAT it reads.
TEST_F(OpenedByName, DocumentsTicketsAndFiscalPrinters) {
    // Cash box 05's kitchen templates: the header of cash box 01, a line
    // with the product's code, the footer naming who authorized a removal.
    const fs::path data = demo() / "DATA";
    fs::copy_file(data / "ENCABEZADCOM01.TXT", data / "ENCABEZADCOM05.TXT", fs::copy_options::overwrite_existing);
    std::ofstream(data / "RENGLONESCOM05.TXT", std::ios::binary) << "CANT. @104N05 @102A05 @103A30\n";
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
    // 02 on slot 1, 03 on slot 2): the line's quantity, code and name, the
    // order of its table, the cash box whose templates print, the supervisor.
    for (const auto& [form, slot, printer] : {std::tuple{"FRMIMPRIMIRANULACION", "1", "2"},
                                              std::tuple{"FRMIMPRIMIRANULACION2", "2", "3"}}) {
        const std::vector<std::pair<std::string, std::string>> names{
            {"{form}", form}, {"{slot}", slot}, {"{printer}", printer}};
        runs.emplace_back(form, kKitchenSession + replaced(R"s(set item CAJA-LECTURA 05
set item MESA-LECTURA S01
set item USUARIO-QUE-AUTORIZA "LUIS MORENO"
set item REG-ANULACION.PRODUCTO E01
set item REG-ANULACION.DESCRIPCION "TEQUEÑOS (6 UND)"
set item REG-ANULACION.CANTIDAD 2
set item REG-ANULACION.IMPRIME-COMANDA 1
set item REG-ANULACION.COMANDA-{slot}-IMPRESA 1
set item REG-ANULACION.IMPRESORA-{slot} {printer}
start {form}
expect no message
expect file COMANDAS\0{printer}-00000001.TXT contains "CANT.     2 E01   TEQUEÑOS (6 UND)"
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

    // Fault 1: TIPO-FACTURA is one value. Set to 3 and then to 1, or blank,
    // it reads as what was set last, and the slot-1 test form takes the order
    // road with it (anything but 3 is the order) though REFERENCIA-07 names
    // no invoice.
    for (const auto& [row, tipo] : {std::pair{"FRMIMPRIMIRCOMANDAPRUEBA-3-1", "1"},
                                    std::pair{"FRMIMPRIMIRCOMANDAPRUEBA-3-BLANCO", ""}})
        runs.emplace_back(row, kKitchenSession + replaced(R"(set item REFERENCIA-07 0100000145
set item TIPO-FACTURA 3
set item TIPO-FACTURA "{tipo}"
expect item TIPO-FACTURA "{tipo}"
set item MESA-LECTURA S01
start FRMIMPRIMIRCOMANDAPRUEBA
expect no message
expect file COMANDAS\01-02-00000001.TXT contains "MESA: MESA 1"
expect record PEDIDOS-R "S01                 12000000" COMANDA-1-IMPRESA 1
)",
                                                          {{"{tipo}", tipo}}));

    // Each fiscal printing form and its history twin prints the document
    // REFERENCIA-07 (one line of E01 at 16 %) as a credit note (TIPO-FISCAL
    // 2; a family whose credit notes have a template set of their own finds
    // none here); the current table's switch stops it. The Bixolon and BMC
    // command files carry each line's VAT as the rate in force it is: with
    // 16 % as TASA-2, the credit note's digit "3".
    const std::string rates = "set item REG-IVA-PAR.TASA-1 8.00\nset item REG-IVA-PAR.TASA-2 16.00\n"
                              "set item REG-IVA-PAR.TASA-3 31.00\n";
    const std::string ncr = "expect no message\nexpect file DOCUMENTOS\\{cc}-{number}.NCR exists\n";
    const auto rateTwo = [&ncr](const std::string& command) {
        return ncr + "expect file DOCUMENTOS\\{cc}-{number}.NCR contains \"" + command +
               "0000004500{quantity}TEQUEÑOS (6 UND)\"\n";
    };
    const auto noTemplates = [](const std::string& code) {
        return "expect message \"No se encuentra el formato DATA\\\\ENCABEZAD" + code +
               ".TXT: el documento no fue impreso!\"\n";
    };
    struct Fiscal {
        std::string family, items, shows;   // items: what is set besides the document
    };
    for (const auto& [twin, document, quantity] :
         {std::tuple{"", "0399999902", "00002000"}, std::tuple{"H", "0399999801", "00001000"}})
        for (const Fiscal& f : std::vector<Fiscal>{{"FRMIMPRIMIRBIXOLON", rates, rateTwo("d3")},
                                                   {"FRMIMPRIMIRPP9", "", noTemplates("DT")},
                                                   {"FRMIMPRIMIRDT230", "", noTemplates("DT")},
                                                   {"FRMIMPRIMIREPSON", "", ncr},
                                                   {"FRMIMPRIMIRBMC", rates, rateTwo("3")},
                                                   {"FRMIMPRIMIRBEMATECH", "", noTemplates("BM")}}) {
            const std::string form = f.family + twin;
            const std::vector<std::pair<std::string, std::string>> names{
                {"{form}", form},
                {"{document}", document},
                {"{cc}", std::string(document).substr(0, 2)},
                {"{number}", std::string(document).substr(2)},
                {"{quantity}", quantity}};
            runs.emplace_back(form, kSession + f.items +
                                        replaced("set item REFERENCIA-07 {document}\nset item TIPO-FISCAL 2\n"
                                                 "start {form}\n" + f.shows,
                                                 names));
            runs.emplace_back(form + "-MESA",
                              kSession + replaced("set item REFERENCIA-07 {document}\n", names) + tableRefuses(form));
        }

    std::vector<Row> rows;
    for (const auto& [form, script] : runs)
        rows.push_back({.form = form, .records = kPrintRecords, .script = script});
    runRows(rows);

    for (const char* part : {"ENCABEZADCOM05.TXT", "RENGLONESCOM05.TXT", "PIEPAGINACOM05.TXT"})
        fs::remove(data / part);
}
