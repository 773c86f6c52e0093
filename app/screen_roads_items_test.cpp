// The shared items on the program's own roads: each row reaches a form
// through a screen, as a cashier would (a button, a key, a list, a table on
// the map), never by its program name, and reads the items the form was
// given and answers while it is open and after it closes. A form that does
// its work as it opens is caught while a message box of its own waits.
// A row reaches its start by such roads too: it never sets the item it
// reads (`set item` gives only the session's settings and rights). Where
// several open forms hold the same item, a row may end with a `set item`:
// the runner's check after it shows every one of them sees it.
#include "app/testing/opened_by_name.h"

using namespace ludramek::test_support;

namespace {

// A form reached at the screens: `road` opens it; `whileOpen` runs with it
// open (on top, or under a message box of its own); `leave` closes it and
// brings `back` on top, where `after` runs. A form that closes as it opens,
// with no message box of its own on the road, is only seen after: `after`
// then follows the road.
struct Reached {
    std::string form;
    std::string records = "";
    std::string setup = "";
    std::string road;
    std::string whileOpen;
    std::string leave = "";
    std::string back = "";
    std::string after = "";
    std::string fails = "";
    bool closesAsItOpens = false;
};

// Every row runs with its records in the data folder and on a database of
// the test server (skipped where no server can be started).
class ScreenRoads : public OpenedByName, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        std::string why;
        if (GetParam() == Backend::Server && !freshServerStore(why))
            GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    }
    void runRoads(const std::vector<Reached>& roads) {
        std::vector<Row> rows;
        for (const Reached& r : roads) {
            std::string script = r.road;
            if (!r.closesAsItOpens) script += "expect form " + r.form + "\n" + r.whileOpen + r.leave;
            if (!r.back.empty()) script += "expect form " + r.back + "\n";
            rows.push_back(
                {.form = r.form, .records = r.records, .setup = r.setup, .script = script + r.after, .fails = r.fails});
        }
        runRows(rows, GetParam());
    }
};

const std::string kCashier = "type txtClave 1111\nkey Enter\n";
const std::string kSupervisor = "type txtClave 3333\nkey Enter\n";
const std::string kFiscalCashier = "type txtClave 7777\nkey Enter\n";

// The expectation that `item` is `value`, written as the script reads it.
std::string is(const std::string& item, const std::string& value) {
    return "expect item " + item + " " + value + "\n";
}

// S01's order of kOrderOnS01 opened again from the map by the user of
// `logIn`, a second after the setup's log-in (a log-in record is keyed by
// its time).
std::string orderOnS01(const std::string& logIn) {
    return "advance 1\n" + logIn + "click mesa(1)\nexpect form FRMPEDIDOS\n";
}

// Cash box 05, whose record prints no kitchen tickets.
const std::string kBox05WithoutTickets =
    R"({"CAJAS": [{"ESTATUS": "0", "CAJA": 5, "NOMBRE": "CAJA SIN COMANDAS", "IMPRIME-COMANDAS": 0}]})";

// Cash box 06, whose fiscal printer is the Bixolon 006: listed sixth on
// the close screen, after box 04.
const std::string kFiscalBox06 =
    R"({"CAJAS": [{"ESTATUS": "0", "CAJA": 6, "NOMBRE": "CAJA FISCAL 06", "SERIE": 6, "IMPRESORA": 6, "IMPRESORA-CIERRE": 1}]})";

// Table S20 of the first dining area, which prints no document: every
// printing form opened for it says so and waits.
const std::string kTableS20WithoutDocuments =
    R"({"MESAS": [{"ESTADO": 0, "CODIGO": "S20", "DESCRIPCION": "MESA 20", "AMBIENTE": "1", "APLICA-PORCENTAJE": 1,
 "PIDE-MESONERO": 0, "APLICA-IVA": 1, "IMPRIME-COMANDA": 1, "COPIAS": 1, "TIPO-MESA": 1,
 "NO-IMPRIME-DOCUMENTO": 1}]})";
const std::string kNoDocument = "expect message \"Mesa tiene en configuración no imprime documento!\"\n";

// A tequeño ordered on S20 by the user of `logIn`, the session's kitchen
// tickets switched off (their forms would say the same first).
std::string orderOnS20(const std::string& logIn) {
    return logIn + R"(set item REG-07-PAR.IMPRIME-COMANDAS 0
type txtMesa S20
key Enter
expect form FRMPEDIDOS
type txtProducto E01
key Enter
)";
}

// The invoice of the tequeño on S20 at the fiscal cash box 03: the printer's
// status is asked, then its printing form says the table prints nothing.
const std::string kFiscalInvoiceOnS20 = orderOnS20(kFiscalCashier) + "click btnFacturar\n" + kNoDocument;

// Invoice 0100000777 of 120,00 on S02, left unpaid: S02 shows red.
const std::string kUnpaidOnS02 =
    R"({"FACTURAS-T": [{"ESTADO": " ", "DOCUMENTO": "0100000777", "FECHA": "20240305", "DOCUMENTO-2": "0100000777",
 "FECHA-MESONERO": "20240305", "MESONERO": 2, "MESA": "S02", "FECHA-MESA": "20240305", "FECHA-CLIENTE": "20240305",
 "SUBTOTAL": "120.00", "TOTAL": "120.00", "HORA": "11000000", "TIPO-MESA": 1, "USUARIO": "1111"}]})";

// S02's unpaid invoice of 120,00 paid from the map with 150,00 in cash by
// the cashier: back on the map, the change of the last payment is 30,00.
const std::string kS02PaidWithChange = kCashier + R"(click mesa(2)
type txtMonto(1) 150
key Enter
click btnAceptar
answer YES
expect message "Desea cancelar el documento?"
expect form FRMESCOGERMESA
expect item MONTO-VUELTO-LEC 30.00
)";

// Invoice 0100000021 of 50,00 on S04, left unpaid: S04 shows red.
const std::string kUnpaidOnS04 =
    R"({"FACTURAS-T": [{"ESTADO": " ", "DOCUMENTO": "0100000021", "FECHA": "20240305", "DOCUMENTO-2": "0100000021",
 "FECHA-MESONERO": "20240305", "MESONERO": 2, "MESA": "S04", "FECHA-MESA": "20240305", "FECHA-CLIENTE": "20240305",
 "SUBTOTAL": "50.00", "TOTAL": "50.00", "HORA": "11000000", "TIPO-MESA": 1, "USUARIO": "1111"}]})";

// T99, a table under its time lock: it is not opened until the lock is
// lifted.
const std::string kTimeLockedT99 = R"({"MESAS": [{"CODIGO": "T99", "DESCRIPCION": "MESA 99", "AMBIENTE": "1",
 "BLOQUEADA": 1, "FECHA-BLOQUEO": 20240305, "HORA-BLOQUEO": 14000000}]})";

// Both: S20, and S02's unpaid invoice (the two objects' members in one).
const std::string kTableS20AndUnpaidOnS02 =
    kTableS20WithoutDocuments.substr(0, kTableS20WithoutDocuments.size() - 1) + ", " + kUnpaidOnS02.substr(1);

// The open-price grill added at 7,00 on the order screen, the supervisor's
// key given for it: the price read is 7, the authorization "SI".
const std::string kGrillAt7 = R"(click Pedido(2)
click Pedido(1)
type txtClave 3333
key Enter
expect form FRMPRECIO
type txtPrecio 7
click btnAceptar
expect form FRMPEDIDOS
expect item PRECIO-LECTURA 7
)";

// The options menu over the map, opened by the user of `logIn`.
std::string optionsOverTheMap(const std::string& logIn) { return logIn + "click btnOpciones\n"; }

// The document query for reprinting, from the options menu over the map.
const std::string kReprintQuery = optionsOverTheMap(kCashier) + "click btnImprimirDocumento\n";

// The demonstration's customer V12345678 looked up on the receivables
// screen, and her open debts listed for payment (00000845, 00000862).
const std::string kAnasDebts = optionsOverTheMap(kCashier) + R"(click btnCuentasPorCobrar
type txtCodigoCliente V12345678
key Enter
click btnPagos
)";

// The debts the receivables payment is given for debt 00000862 chosen, in
// quotes: its number, its 87,00 and its description, each in its table of
// 100.
const std::string kDebt862 = "\"00000862" + std::string(99 * 8, '0') + "0000000008700" + std::string(99 * 13, '0') +
                             "FACTURACION...\"";

// The waiter code 9, which no waiter has, typed on a waiter screen: the
// screen answers it until its message is read.
const std::string kNoWaiter9 = R"(type txtMesonero 9
key Enter
expect message "Mesonero no existe o está desactivado!"
)" + is("MESONERO-LECTURA", "009") + "answer OK\n";

} // namespace

// The floor map, the waiter screens, the table operations, the options
// menu, the order screen and what it prints.
TEST_P(ScreenRoads, TablesAndOrders) {
    runRoads({
        // A table of the terrace that asks for its waiter: the waiter
        // screen, then the order screen, work on that table and area.
        {.form = "FRMESCOGERMESONERO",
         .road = kCashier + "click Ambiente(2)\nclick mesa(1)\n",
         .whileOpen = is("AMBIENTE-TRABAJO", "2") + is("MESA-LECTURA", "T01") + kNoWaiter9,
         .leave = "click mesonero(3)\nexpect form FRMPEDIDOS\n" + is("AMBIENTE-TRABAJO", "2") +
                  is("MESA-LECTURA", "T01") + "click BtnMesas\n",
         .back = "FRMESCOGERMESA",
         .after = is("AMBIENTE-TRABAJO", "2") + is("MESA-LECTURA", "T01") + is("MESONERO-LECTURA", "003")},
        // An order opened from the map: the order screen keeps its table
        // as it was given.
        {.form = "FRMPEDIDOS",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier),
         .whileOpen = is("MESA-LECTURA", "S01") + "set item MESA-LECTURA S05\n" + is("MESA-LECTURA", "S05")},
        // A user who proves the waiter of an existing order: the waiter's
        // key dialog on the map's table, then the order.
        {.form = "FRMAUTORIZACIONMESONERO",
         .setup = kOrderOnS01,
         .road = "advance 1\n" + kCashier +
                 "set item REG-USR-PAR.PIDE-CLAVE-MESONERO 1\nset item MESONERO-LECTURA 005\nclick mesa(1)\n",
         .whileOpen = is("MESONERO-LECTURA", "002") + is("AUTORIZACIONMESONERO", "NO"),
         .leave = "type txtClave 2222\nkey Enter\n",
         .back = "FRMPEDIDOS",
         .after = is("AUTORIZACIONMESONERO", "SI")},
        // A table split by seat, touched on the map: the seat choice, then
        // the seat's order.
        {.form = "FRMESCOGERSILLA",
         .records = R"({"MESAS": [{"CODIGO": "S01 S2", "DESCRIPCION": "MESA 1 S2", "AMBIENTE": "1"}],
 "PEDIDOS-T": [{"MESA": "S01 S2", "TOTAL": "12.00"}]})",
         .road = kCashier + "click mesa(1)\n",
         .whileOpen = is("MESA-LECTURA", "S01"),
         .leave = "click btnSilla(2)\n",
         .back = "FRMPEDIDOS",
         .after = is("MESA-LECTURA", "\"S01 S2\"") + is("SILLAS", "2")},
        // The order screen's split button: the seat count holds the order's
        // table over the order screen's; left, the order screen closes.
        {.form = "FRMSILLAS",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "click btnAbrirGaveta\n",
         .whileOpen = is("MESA-LECTURA", "S01"),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("MESA-LECTURA", "S01") + "click mesa(1)\nclick btnAbrirGaveta\nset item MESA-LECTURA S05\n" + is("MESA-LECTURA", "S05")},
        // Three seats chosen on the seat count: the split screen, its seat
        // 3 chosen.
        {.form = "FRMDIVIDIRMESA",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "click btnAbrirGaveta\nclick btnSilla(3)\n",
         .whileOpen = is("SILLAS", "3") + "click btnSilla3\n" + is("MESA-DESTINO-LECTURA", "\"S01 S3\""),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("SILLAS", "3") + is("MESA-DESTINO-LECTURA", "\"S01 S3\"")},
        // The order screen's options button; its waiter change marks the
        // waiter changed while the waiter screen is open.
        {.form = "FRMOPCIONESADICIONALES",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "click btnOpciones\n",
         .whileOpen = is("ORIGEN-OPCIONES", "\"DESDE PEDIDOS\"") + "click btnCambiarMesonero\n" +
                      is("MESONERO-CAMBIADO", "SI"),
         .leave = "click mesonero(3)\n",
         .back = "FRMPEDIDOS",
         .after = is("ORIGEN-OPCIONES", "\"DESDE PEDIDOS\"") + is("MESONERO-CAMBIADO", "SI")},
        // The options menu's waiter change over the order: the waiter it was
        // given comes back after a code no waiter has.
        {.form = "FRMCAMBIARMESONERO",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "click btnOpciones\nclick btnCambiarMesonero\n",
         .whileOpen = is("ORIGEN-OPCIONES", "\"DESDE PEDIDOS\"") + kNoWaiter9 + is("MESONERO-LECTURA", "002"),
         .leave = "key Escape\n",
         .back = "FRMPEDIDOS",
         .after = is("MESONERO-LECTURA", "002")},
        // The map's table look-up: a table chosen goes to the code box.
        {.form = "FRMCONSULTAMESAS",
         .road = kCashier + "click btnConsultar\n",
         .whileOpen = "row ListViewConsultaMesas 31\n",
         .leave = "click btnAceptar\n",
         .back = "FRMESCOGERMESA",
         .after = "expect text txtMesa T01\n" + is("MESA-TRAIDO", "T01")},
        // The waiter screen's look-up: a waiter chosen goes to the code box.
        {.form = "FRMCONSULTAMESONEROS",
         .road = kCashier + "click mesa(1)\nclick btnConsultar\n",
         .whileOpen = "row ListViewConsultaMesoneros 3\n",
         .leave = "click btnAceptar\n",
         .back = "FRMESCOGERMESONERO",
         .after = "expect text txtMesonero 3\n" + is("MESONERO-TRAIDO", "\"  3\"")},
        // The map's reopen button over the terrace: the reopen screen shows
        // the first area, then the bar; the map shows the bar after it.
        {.form = "FRMREABRIRMESA",
         .road = kSupervisor + "click Ambiente(2)\nclick btnReabrirMesa\n",
         .whileOpen = is("AMBIENTE-TRABAJO", "1") + "click Ambiente(3)\n" + is("AMBIENTE-TRABAJO", "3"),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("AMBIENTE-TRABAJO", "3") + "expect color Ambiente(3) cyan\n"},
        // The order screen's move button: the destination map of the
        // order's table, shown on the terrace and left.
        {.form = "FRMMUDARMESA",
         .setup = kOrderOnS01,
         .road = orderOnS01(kSupervisor) + "click BtnMudarMesa\n",
         .whileOpen = is("MESA-LECTURA", "S01") + "click Ambiente(2)\n" + is("AMBIENTE-TRABAJO", "2"),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("MESA-LECTURA", "S01") + is("AMBIENTE-TRABAJO", "2")},
        // The order screen's move-products button: the destination map, on
        // the terrace, then S03 typed and its products' screen left.
        {.form = "FRMMUDARPRODUCTOMESA",
         .setup = kOrderOnS01,
         .road = orderOnS01(kSupervisor) + "click btnMudarProducto\n",
         .whileOpen = is("MESA-LECTURA", "S01") + "click Ambiente(2)\n" + is("AMBIENTE-TRABAJO", "2") +
                      "click Ambiente(1)\ntype txtMesa S03\nkey Enter\nexpect form FRMMUDARPRODUCTO\nclick btnSalir\n" +
                      is("MESA-DESTINO-LECTURA", "S03"),
         .leave = "focus txtMesa\nkey Escape\n",
         .back = "FRMESCOGERMESA",
         .after = is("MESA-DESTINO-LECTURA", "S03")},
        // S03, then S04, typed on the move-products map: the two orders'
        // screen holds its destination over the map's answer.
        {.form = "FRMMUDARPRODUCTO",
         .setup = kOrderOnS01,
         .road = orderOnS01(kSupervisor) + "click btnMudarProducto\ntype txtMesa S03\nkey Enter\n",
         .whileOpen = is("MESA-DESTINO-LECTURA", "S03") + "row ListViewPedidoOrigen 1\n",
         .leave = "click btnSalir\n",
         .back = "FRMMUDARPRODUCTOMESA",
         .after = is("MESA-DESTINO-LECTURA", "S03") + "type txtMesa S04\nkey Enter\n" +
                  is("MESA-DESTINO-LECTURA", "S04") + "set item MESA-DESTINO-LECTURA S05\n" + is("MESA-DESTINO-LECTURA", "S05")},
        // Leaving the order screen at a cash box whose record prints no
        // kitchen tickets: the ticket step runs on the session's cash box.
        {.form = "FRMIMPRIMIRCOMANDA",
         .records = kBox05WithoutTickets,
         .road = kCashier + R"(set item REG-07-PAR.CAJA 05
click mesa(1)
click mesonero(2)
type txtProducto E01
key Enter
click btnSalir
expect message "Caja tiene en configuración no imprime!"
)",
         .whileOpen = is("CAJA-LECTURA", "05"),
         .leave = "answer OK\nexpect message \"Caja tiene en configuración no imprime!\"\nanswer OK\n",
         .back = "FRMESCOGERMESA",
         .after = is("CAJA-LECTURA", "05")},
        // The order screen's pre-bill button on a table that prints no
        // document, twice.
        {.form = "FRMIMPRIMIRPRECUENTA",
         .records = kTableS20WithoutDocuments,
         .road = orderOnS20(kCashier) + "click BtnPrecuenta\n" + kNoDocument,
         .whileOpen = is("MESA-LECTURA", "S20"),
         .leave = "answer OK\n",
         .back = "FRMPEDIDOS",
         .after = is("MESA-LECTURA", "S20") + "click BtnPrecuenta\nset item MESA-LECTURA S05\n" + is("MESA-LECTURA", "S05")},
        // The customer display (FRMPANTALLACLIENTE) has no row: no screen
        // opens it, only its program name does.
    });
}

// The order screen's line dialogs, its look-ups and keypad, and the
// supervisor's authorization it asks for; all on S01's order.
TEST_P(ScreenRoads, OrderLines) {
    const std::string cashierOnS01 = orderOnS01(kCashier);
    const std::string supervisorOnS01 = orderOnS01(kSupervisor);
    runRoads({
        // The quantity button, left without a quantity: no product is added.
        {.form = "FRMCANTIDAD",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + "click btnCantidad\n",
         .whileOpen = is("AGREGAR-PRODUCTO", "SI"),
         .leave = "click btnSalir\n",
         .back = "FRMPEDIDOS",
         .after = is("AGREGAR-PRODUCTO", "NO")},
        // The open-price grill touched on the panel: the supervisor's key,
        // then its price.
        {.form = "FRMPRECIO",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + kGrillAt7 + "click Pedido(2)\nclick Pedido(1)\ntype txtClave 3333\nkey Enter\n",
         .whileOpen = is("PRECIO-LECTURA", "0") + "type txtPrecio 10\n",
         .leave = "click btnAceptar\n",
         .back = "FRMPEDIDOS",
         .after = is("PRECIO-LECTURA", "10")},
        // The comment product 999 typed in the product box.
        {.form = "FRMCOMENTARIO",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + "type txtProducto 999\nkey Enter\n",
         .whileOpen = is("PRODUCTO-COMENTARIO", "\"\"") + "type txtComentario \"SIN HIELO\"\n",
         .leave = "click btnAceptar\n",
         .back = "FRMPEDIDOS",
         .after = is("PRODUCTO-COMENTARIO", "\"SIN HIELO\"")},
        // The repeat-line button: line 3 again.
        {.form = "FRMREPETIRRENGLON",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + "click btnRepetirRenglon\nclick btnAcceso(2)\nclick btnAceptar\n" +
                 "expect form FRMPEDIDOS\n" +
                 is("RENGLON-REPETIR", "2") + "click btnRepetirRenglon\n",
         .whileOpen = is("RENGLON-REPETIR", "0") + "click btnAcceso(3)\n",
         .leave = "click btnAceptar\n",
         .back = "FRMPEDIDOS",
         .after = "expect rows ListViewPedido 6\n" + is("RENGLON-REPETIR", "3")},
        // The reduce-line button, twice: the dialog holds the table over
        // the order screen's.
        {.form = "FRMREDUCIRRENGLON",
         .setup = kOrderOnS01,
         .road = supervisorOnS01 + "click btnReducirRenglon\n",
         .whileOpen = is("MESA-LECTURA", "S01"),
         .leave = "click btnSalir\n",
         .back = "FRMPEDIDOS",
         .after = is("MESA-LECTURA", "S01") + "click btnReducirRenglon\nset item MESA-LECTURA S05\n" + is("MESA-LECTURA", "S05")},
        // The delete-line button at a cash box that lets its cashier
        // delete: the session's cash box for the voided-line tickets (05,
        // where the owed tickets of the log-in went out for box 01).
        {.form = "FRMELIMINARRENGLON",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + is("CAJA-LECTURA", "01") + "set item REG-07-PAR.CAJA 05\nclick btnEliminarRenglon\n",
         .whileOpen = is("CAJA-LECTURA", "05"),
         .leave = "click btnSalir\n",
         .back = "FRMPEDIDOS",
         .after = is("CAJA-LECTURA", "05")},
        // The discount button at a cash box that allows it: 10 % off.
        {.form = "FRMDESCUENTOTOTAL",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + "set item REG-07-PAR.DESCUENTO 1\nclick btnDescuento\n",
         .whileOpen = is("DESCUENTO-APLICADO", "NO") + "type txtDescuento 10\n",
         .leave = "click btnAplicar\n",
         .back = "FRMPEDIDOS",
         .after = is("DESCUENTO-APLICADO", "SI")},
        // A code that is no product, with Enter: the look-up chooses E01
        // (the product box, given the focus again, writes VIENE-CON-ENTER
        // "0"); another such code, and Escape from the look-up's search box
        // answers blanks: the code chosen before does not come back.
        {.form = "FRMCONSULTAPRODUCTOS",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + "type txtProducto TEQUE\nkey Enter\n",
         .whileOpen = is("VIENE-CON-ENTER", "1") + R"(row ListViewConsultaProductos 1
expect text txtProducto E01
)" + is("VIENE-CON-ENTER", "0") + R"(type txtProducto ZZZ
key Enter
expect form FRMCONSULTAPRODUCTOS
click btnBuscar
)",
         .leave = "focus txtBusqueda\nkey Escape\n",
         .back = "FRMPEDIDOS",
         .after = "expect text txtProducto \"\"\n" + is("PRODUCTO-TRAIDO", "\"\"")},
        // The price-level button, twice: the level chosen is the order
        // screen's, and the dialog holds it over the screen's own.
        {.form = "FRMESCOGERPRECIO",
         .setup = kOrderOnS01,
         .road = supervisorOnS01 + "click btnNroPrecio\n",
         .whileOpen = is("NRO-PRECIO-DEFECTO", "1"),
         .leave = "click btnPrecio2\n",
         .back = "FRMPEDIDOS",
         .after = is("NRO-PRECIO-DEFECTO", "2") + "click btnNroPrecio\n" + is("NRO-PRECIO-DEFECTO", "2") +
                  "set item NRO-PRECIO-DEFECTO 3\n" + is("NRO-PRECIO-DEFECTO", "3")},
        // A touch on the product box of a company with the keypad: E01
        // keyed, then the keypad again, which starts blank.
        {.form = "FRMTECLADONUMERICO",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + "set item REG-EMP-PAR.TECLADO-NUMERICO 1\nclick txtProducto\n",
         .whileOpen = "type txtCodigo E01\n",
         .leave = "click btnAceptar\n",
         .back = "FRMPEDIDOS",
         .after = "expect rows ListViewPedido 5\n" + is("CODIGO-DEFECTO", "E01") +
                  "click txtProducto\nexpect form FRMTECLADONUMERICO\n" + is("CODIGO-DEFECTO", "\"\"")},
        // The cashier's reduce-line button: the supervisor's key.
        {.form = "FRMAUTORIZACION",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + kGrillAt7 + is("TIPO-AUTORIZACION", "\"MODIFICAR PRECIOS\"") + is("AUTORIZACION", "SI") +
                 "click btnReducirRenglon\n",
         .whileOpen = is("TIPO-AUTORIZACION", "\"ELIMINAR RENGLON\"") + is("AUTORIZACION", "NO"),
         .leave = "type txtClave 3333\nkey Enter\n",
         .back = "FRMREDUCIRRENGLON",
         .after = is("TIPO-AUTORIZACION", "\"ELIMINAR RENGLON\"") + is("AUTORIZACION", "SI")},
        // The same left without a key: the run's last authorizer is the
        // session's (the cashier's, from her log-in) while the dialog is
        // open, a set there is the one value, and leaving keeps it.
        {.form = "FRMAUTORIZACION",
         .setup = kOrderOnS01,
         .road = cashierOnS01 + "click btnReducirRenglon\n",
         .whileOpen = is("USUARIO-QUE-AUTORIZA", "\"MARÍA GONZÁLEZ (CAJERA)\"") +
                      "set item USUARIO-QUE-AUTORIZA PRUEBA\n" + is("USUARIO-QUE-AUTORIZA", "PRUEBA"),
         .leave = "click btnSalir\n",
         .back = "FRMPEDIDOS",
         .after = is("USUARIO-QUE-AUTORIZA", "PRUEBA")},
    });
}

// The payment screen, the customer dialog and look-up, and the invoice's
// printing: the printer's status, the fiscal and the plain document, the
// fiscal invoice made from a document.
TEST_P(ScreenRoads, PaymentCustomersAndFiscal) {
    runRoads({
        // S02's unpaid invoice of 120,00 touched on the map, paid with 150,00
        // in cash: the change shows while the screen is open.
        {.form = "FRMCANCELACION",
         .records = kUnpaidOnS02,
         .road = kCashier + "click mesa(2)\n",
         .whileOpen = is("DOCUMENTO-A-CANCELAR", "0100000777") + is("ORIGEN-CANCELACION", "\"ESCOGER MESA\"") +
                      "type txtMonto(1) 150\nkey Enter\nexpect caption lblVuelto 30,00\n" +
                      is("MONTO-VUELTO-LEC", "30.00"),
         .leave = "click btnAceptar\nanswer YES\nexpect message \"Desea cancelar el documento?\"\n",
         .back = "FRMESCOGERMESA",
         .after = is("DOCUMENTO-A-CANCELAR", "0100000777") + is("MONTO-VUELTO-LEC", "30.00")},
        // After that payment a table opened: the order screen's listing
        // clears the change while it is open, and the map shows none.
        {.form = "FRMPEDIDOS",
         .records = kUnpaidOnS02,
         .road = kS02PaidWithChange + "click mesa(1)\nclick mesonero(2)\n",
         .whileOpen = is("MONTO-VUELTO-LEC", "0"),
         .leave = "click BtnMesas\n",
         .back = "FRMESCOGERMESA",
         .after = is("MONTO-VUELTO-LEC", "0") + "expect visible lblVuelto NO\n"},
        // After that payment a debt of a customer paid from the options
        // menu: the receivables payment screen clears the change as it opens.
        {.form = "FRMCANCELACIONCUENTASPORCOBRAR",
         .records = kUnpaidOnS02,
         .road = kS02PaidWithChange + R"(click btnOpciones
click btnCuentasPorCobrar
type txtCodigoCliente V12345678
key Enter
click btnPagos
row ListViewCxC 2
)",
         .whileOpen = is("MONTO-VUELTO-LEC", "0"),
         .leave = "click btnSalir\n",
         .back = "FRMCUENTASPORCOBRAR",
         .after = is("MONTO-VUELTO-LEC", "0")},
        // The payment screen's customer button on S02's invoice: the
        // customer stamps the invoice.
        {.form = "FRMDATOSCLIENTE",
         .records = kUnpaidOnS02,
         .road = kCashier + "click mesa(2)\nclick btnDatosCliente\n",
         .whileOpen = is("ACTUALIZACION-CLIENTE", "FACTURA") + is("DOCUMENTO-FISCAL", "0100000777") +
                      is("FORMA-PAGO-2602", "2") + "type txtDatosCliente(1) J298765432\nkey Enter\n",
         .leave = "click btnAceptar\n",
         .back = "FRMCANCELACION",
         .after = "expect caption lblCliente \"INVERSIONES EL SAMÁN, C.A.\"\n" + is("DOCUMENTO-FISCAL", "0100000777") +
                  is("FORMA-PAGO-2602", "2")},
        // The invoice key on S01's order: the customer dialog for the order,
        // and its look-up.
        {.form = "FRMCONSULTACLIENTES",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "key F10\n" + is("ACTUALIZACION-CLIENTE", "PEDIDO") + "click btnConsultar\n",
         .whileOpen = "row ListViewConsultaClientes 4\n",
         .leave = "click btnAceptar\n",
         .back = "FRMDATOSCLIENTE",
         .after = "expect text txtDatosCliente(1) V12345678\n" + is("CLIENTE-TRAIDO", "V12345678")},
        // The invoice button at the fiscal cash box: the printer's status is
        // asked first. Checked after its form closed only: it asks the
        // printer and closes as it opens, and nothing it does waits.
        {.form = "FRMSTATUSFISCAL",
         .records = kTableS20WithoutDocuments,
         .road = kFiscalInvoiceOnS20,
         .after = is("RESPUESTA-FISCAL", "1"),
         .closesAsItOpens = true},
        // The invoice button at the fiscal cash box on S20: the fiscal
        // printing form waits on its message; then the payment screen.
        {.form = "FRMIMPRIMIRBIXOLON",
         .records = kTableS20WithoutDocuments,
         .road = kFiscalInvoiceOnS20,
         .whileOpen = is("TIPO-FISCAL", "1"),
         .leave = "answer OK\n",
         .back = "FRMCANCELACION",
         .after = is("TIPO-FISCAL", "1")},
        // The invoice key at cash box 01 on S20: the document form waits on
        // its message; the kitchen tickets of the invoice come after it.
        {.form = "FRMIMPRIMIRDOCUMENTO",
         .records = kTableS20WithoutDocuments,
         .road = orderOnS20(kCashier) + "set item REG-07-PAR.PIDE-DATOS-CLIENTE 0\nset item TIPO-FACTURA 9\nkey F10\n" +
                 kNoDocument,
         .whileOpen = is("TIPO-FACTURA", "1") + is("IMPRESORAS.NOMBRE", "\"CAJA PRINCIPAL\""),
         .leave = "answer OK\n",
         .back = "FRMCANCELACION",
         .after = is("IMPRESORAS.NOMBRE", "\"CAJA PRINCIPAL\"")},
        // A document of cash box 01 continued on the reprint query: the box
        // is its own fiscal series, so no invoice is made.
        // DOCUMENTO-FISCAL was last S02's invoice, as its customer dialog
        // took it on the payment screen, left unpaid; the failed generation
        // leaves it, and whether a cash box asks for the customer's data,
        // as they were.
        {.form = "FRMGENERARFACTURA",
         .records = kUnpaidOnS02,
         .road = kCashier + "click mesa(2)\nclick btnDatosCliente\nexpect form FRMDATOSCLIENTE\n" +
                 is("DOCUMENTO-FISCAL", "0100000777") +
                 "type txtDatosCliente(1) J298765432\nkey Enter\nclick btnAceptar\nexpect form FRMCANCELACION\n" +
                 "click btnSalir\nexpect form FRMESCOGERMESA\n" +
                 "click btnOpciones\nclick btnImprimirDocumento\n" + R"(row ListViewDocumentos 1
click btnContinuar
answer YES
expect message "Desea Continuar?"
expect message "Caja del documento es la misma que la caja fiscal!"
)",
         .whileOpen = is("DOCUMENTO-FISCAL", "0100000777"),
         .leave = "answer OK\n",
         .back = "FRMCONSULTADOCUMENTOS",
         .after = is("DOCUMENTO-FISCAL", "0100000777") + is("DATOS-CLIENTE-LEC", "\"\"")},
    });
}

// The document queries and their date picker, the receivables, the sales
// reports of the options menu, and the close.
TEST_P(ScreenRoads, QueriesReceivablesReportsAndClose) {
    runRoads({
        // The options menu's reprint button.
        {.form = "FRMCONSULTADOCUMENTOS",
         .road = optionsOverTheMap(kCashier) + "set item REG-USR-PAR.ANULAR-DOCUMENTO 0\nclick btnAnularDocumento\n" +
                 "expect form FRMAUTORIZACION\nclick btnSalir\nexpect form FRMOPCIONESADICIONALES\n" +
                 is("TIPO-CONSULTA", "\"ANULAR DOCUMENTO\"") + "click btnImprimirDocumento\n",
         .whileOpen = is("TIPO-CONSULTA", "\"REIMPRIMIR DOCUMENTO\""),
         .leave = "click btnSalir\n",
         .back = "FRMOPCIONESADICIONALES",
         .after = is("TIPO-CONSULTA", "\"REIMPRIMIR DOCUMENTO\"")},
        // The reprint query's date button on the date typed: 1 March picked.
        {.form = "FRMFECHA",
         .road = kReprintQuery + "type txtFecha 01/01/2024\nclick btnFecha\nexpect form FRMFECHA\n" +
                 "date Calendario 20240102\n" +
                 "expect form FRMCONSULTADOCUMENTOS\n" + is("FECHA-LECTURA", "20240102") +
                 "clear txtFecha\ntype txtFecha 05/03/2024\nclick btnFecha\n",
         .whileOpen = is("FECHA-LECTURA", "20240305"),
         .leave = "date Calendario 20240301\n",
         .back = "FRMCONSULTADOCUMENTOS",
         .after = "expect text txtFecha 01/03/2024\n" + is("FECHA-LECTURA", "20240301")},
        // The options menu's receivables button: the user's cash box; the
        // customer its look-up chose, left with Escape as it is, blanked to
        // zeros by Salir.
        {.form = "FRMCUENTASPORCOBRAR",
         .road = optionsOverTheMap(kCashier) + "click btnCuentasPorCobrar\n",
         .whileOpen = is("CAJA-GLOBAL-EXTERNAL", "01") + R"(click btnConsultarCliente
expect message "Cliente no existe ó está desactivado!"
answer OK
expect form FRMCONSULTACLIENTES
dblclick ListViewConsultaClientes 1
expect form FRMCUENTASPORCOBRAR
)" + is("CLIENTE-TRAIDO", "E81234567"),
         .leave = "key Escape\n",
         .back = "FRMOPCIONESADICIONALES",
         .after = is("CAJA-GLOBAL-EXTERNAL", "01") + is("CLIENTE-TRAIDO", "E81234567") +
                  "click btnCuentasPorCobrar\nclick btnSalir\nanswer OK\nexpect form FRMOPCIONESADICIONALES\n" +
                  is("CLIENTE-TRAIDO", "000000000000")},
        // The receivables screen's payment button on the customer looked up.
        {.form = "FRMCANCELACUENTASPORCOBRAR",
         .road = kAnasDebts,
         .whileOpen = is("CLIENTE-TRAIDO", "V12345678"),
         .leave = "click btnSalir\n",
         .back = "FRMCUENTASPORCOBRAR",
         .after = is("CLIENTE-TRAIDO", "V12345678")},
        // Debt 00000862 chosen on the debt list, paid in cash.
        {.form = "FRMCANCELACIONCUENTASPORCOBRAR",
         .road = kAnasDebts + "row ListViewCxC 2\n",
         .whileOpen = is("ARREGLO-PAGO", kDebt862) + "type txtMonto(1) 87\n",
         .leave = "click btnAceptar\nanswer YES\nexpect message \"Desea cancelar el documento?\"\n",
         .back = "FRMCUENTASPORCOBRAR",
         .after = is("ARREGLO-PAGO", kDebt862)},
        // The options menu's sales report buttons. Checked after their forms
        // closed only: each writes its file and closes as it opens, and
        // nothing it does waits.
        {.form = "FRMREPVENTASDOCUMENTOS",
         .road = optionsOverTheMap(kCashier) + "click btnVentasDocumentos\n",
         .after = is("ORIGENREPORTEVDOCUMENTOS", "\"CIERRE DE CAJA\""),
         .closesAsItOpens = true},
        {.form = "FRMREPVENTASPRODUCTOS",
         .road = optionsOverTheMap(kCashier) + "click btnVentasGrupos\n",
         .after = is("ORIGENREPORTEVPRODUCTOS", "\"CIERRE DE CAJA\"") + is("CAJA-GLOBAL-EXTERNAL", "01"),
         .closesAsItOpens = true},
        {.form = "FRMREPVENTASPRODMESON",
         .road = optionsOverTheMap(kCashier + "set item REG-07-PAR.CODIGO-220 \"B01  \"\n") +
                 "click btnProductoMesonero\n",
         .after = "expect command \"REPORTES\\\\VPRODMESON.TXT\"\n" + is("CAJA-GLOBAL-EXTERNAL", "01"),
         .closesAsItOpens = true},
        // The options menu's X close button, for the supervisor.
        {.form = "FRMCIERRECAJA",
         .road = optionsOverTheMap(kSupervisor) + "click btnCorteTotal\nexpect form FRMCIERRECAJA\nclick btnSalir\n" +
                 "expect form FRMOPCIONESADICIONALES\n" + is("TIPO-CIERRE", "\"CORTE Z\"") + "click btnCorteParcial\n",
         .whileOpen = is("TIPO-CIERRE", "\"CORTE X\""),
         .leave = "click btnSalir\n",
         .back = "FRMOPCIONESADICIONALES",
         .after = is("TIPO-CIERRE", "\"CORTE X\"")},
    });
}

// A step moves an item whether or not a screen follows it: a preset stands
// when the screen it was set for is refused or not opened, a step with no
// screen at all writes it, a screen's own item is its value while the
// screen works and again from its next opening, and an answer a form moved
// before another opened inside it is not written back over what the inner
// one moved later.
TEST_P(ScreenRoads, StepsThatMoveItems) {
    runRoads({
        // A preset whose screen is refused: S04's unpaid invoice chosen by a
        // cashier without the right to take payment, the supervisor's key
        // left; the payment screen never opens.
        {.form = "FRMAUTORIZACION",
         .records = kUnpaidOnS04,
         .road = kCashier + R"(set item REG-USR-PAR.CANCELAR-DOCUMENTOS 0
click mesa(4)
)",
         .whileOpen = is("TIPO-AUTORIZACION", "\"CANCELAR DOCUMENTOS\"") +
                      is("ORIGEN-CANCELACION", "\"ESCOGER MESA\"") + is("DOCUMENTO-A-CANCELAR", "0100000021"),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("ORIGEN-CANCELACION", "\"ESCOGER MESA\"") + is("DOCUMENTO-A-CANCELAR", "0100000021") +
                  is("AUTORIZACION", "NO")},
        // A step with no screen: a touch on S03 asks for the options menu
        // from the map, the waiter choice open or not.
        {.form = "FRMESCOGERMESONERO",
         .road = kCashier + "click mesa(3)\n",
         .whileOpen = is("ORIGEN-OPCIONES", "\"DESDE MESAS\"") + is("SALIR-ESCOGER-SILLA", "NO") +
                      is("MESA-LECTURA", "S03"),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("ORIGEN-OPCIONES", "\"DESDE MESAS\"")},
        // The same on a table that is then refused: the user takes no
        // payments and S02 has an unpaid invoice; the touch, the table and
        // its document stand while the refusal is read.
        {.form = "FRMESCOGERMESA",
         .records = kUnpaidOnS02,
         .road = kCashier + R"(set item REG-USR-PAR.NO-COBRA-MESAS 1
click mesa(2)
expect message "Usuario no tiene autorización para cancelar mesas!"
)",
         .whileOpen = is("ORIGEN-OPCIONES", "\"DESDE MESAS\"") + is("MESA-LECTURA", "S02") +
                      is("REG-08-PAR.CODIGO", "S02") + is("DOCUMENTO-A-CANCELAR", "0100000777"),
         .leave = "answer OK\n",
         .after = is("ORIGEN-OPCIONES", "\"DESDE MESAS\"") + is("DOCUMENTO-A-CANCELAR", "0100000777")},
        // A table typed and kept from opening by its time lock: the code
        // its Enter chose stands while the question is read and after it,
        // and the table's record is not taken.
        {.form = "FRMESCOGERMESA",
         .records = kTimeLockedT99,
         .road = kCashier + R"(set item REG-EMP-PAR.BLOQUEO-MESAS 1
type txtMesa T99
key Enter
expect message "Desea Desbloquear?"
)",
         .whileOpen = is("MESA-LECTURA", "T99") + is("REG-08-PAR.CODIGO", "\"\""),
         .leave = "answer No\n",
         .after = is("MESA-LECTURA", "T99") + is("REG-08-PAR.CODIGO", "\"\"") +
                  "expect record MESAS T99 BLOQUEADA 1\n"},
        // The options menu over an order, its right refused: where it was
        // asked from and what only its buttons answer stand.
        {.form = "FRMAUTORIZACION",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + is("ORIGEN-OPCIONES", "\"DESDE MESAS\"") +
                 "set item REG-USR-PAR.OPCIONES 0\nclick btnOpciones\n",
         .whileOpen = is("TIPO-AUTORIZACION", "OPCIONES") + is("ORIGEN-OPCIONES", "\"DESDE PEDIDOS\"") +
                      is("MESONERO-CAMBIADO", "NO") + is("PEDIDO-ELIMINADO", "0"),
         .leave = "click btnSalir\n",
         .back = "FRMPEDIDOS",
         .after = is("ORIGEN-OPCIONES", "\"DESDE PEDIDOS\"") + is("MESONERO-CAMBIADO", "NO")},
        // The open-price grill touched by a cashier who may not change
        // prices, the supervisor's key left: the price and the product's
        // adding stand as the product choice set them, no price dialog.
        {.form = "FRMAUTORIZACION",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + kGrillAt7 + "click Pedido(2)\nclick Pedido(1)\n",
         .whileOpen = is("TIPO-AUTORIZACION", "\"MODIFICAR PRECIOS\"") + is("PRECIO-LECTURA", "0") +
                      is("AGREGAR-PRODUCTO", "SI"),
         .leave = "click btnSalir\n",
         .back = "FRMPEDIDOS",
         .after = "expect rows ListViewPedido 5\n" + is("PRECIO-LECTURA", "0") + is("AGREGAR-PRODUCTO", "SI")},
        // A destination refused for its unpaid invoice on the move-products
        // map: the destination and its document stand, no screen opens.
        {.form = "FRMMUDARPRODUCTOMESA",
         .records = kUnpaidOnS02,
         .setup = kOrderOnS01,
         .road = orderOnS01(kSupervisor) + "click btnMudarProducto\n" +
                 "type txtMesa S02\nkey Enter\nexpect message \"Mesa tiene una factura pendiente!\"\n",
         .whileOpen = is("MESA-DESTINO-LECTURA", "S02") + is("DOCUMENTO-A-CANCELAR", "0100000777"),
         .leave = "answer OK\n",
         .after = is("DOCUMENTO-A-CANCELAR", "0100000777")},
        // A screen's own item: the order screen's decree payment form is 0
        // from its opening while it works, and again at its next opening;
        // its next line's quantity, 3 on its last opening, is 1 again.
        {.form = "FRMPEDIDOS",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "click btnCantidad\nclick btnAcceso(3)\nclick btnAceptar\n" +
                 is("CANTIDAD-DEFECTO", "3") + "click BtnMesas\nexpect form FRMESCOGERMESA\nclick mesa(1)\n",
         .whileOpen = is("FORMA-PAGO-2602", "0") + is("CANTIDAD-DEFECTO", "1"),
         .leave = "click BtnMesas\n",
         .back = "FRMESCOGERMESA",
         .after = is("FORMA-PAGO-2602", "0") + is("CANTIDAD-DEFECTO", "1") + "click mesa(1)\nexpect form FRMPEDIDOS\n" +
                  is("FORMA-PAGO-2602", "0")},
        // The decree payment form an order's header keeps (electronic): the
        // order screen shows it from the order it reads.
        {.form = "FRMPEDIDOS",
         .records = R"({"PEDIDOS-T": [{"MESA": "S03", "MESONERO": 2, "TOTAL": "12.00", "FORMA-PAGO-2602": 1}]})",
         .road = kCashier + "click mesa(3)\n",
         .whileOpen = is("FORMA-PAGO-2602", "1"),
         .leave = "click BtnMesas\n",
         .back = "FRMESCOGERMESA"},
        // The annulment query asked for from the menu, its right refused:
        // the query's mode stands as the button set it.
        {.form = "FRMAUTORIZACION",
         .road = optionsOverTheMap(kCashier) + "set item REG-USR-PAR.ANULAR-DOCUMENTO 0\nclick btnAnularDocumento\n",
         .whileOpen = is("TIPO-CONSULTA", "\"ANULAR DOCUMENTO\""),
         .leave = "click btnSalir\n",
         .back = "FRMOPCIONESADICIONALES",
         .after = is("TIPO-CONSULTA", "\"ANULAR DOCUMENTO\"")},
        // S02's unpaid invoice paid from the map (paid: "SI"), then the
        // invoice key at cash box 01 on S20 by the cashier, who may no
        // longer take payment: the invoice just made is the document to
        // pay, not paid, while the supervisor's key is asked and once it is
        // left.
        {.form = "FRMAUTORIZACION",
         .records = kTableS20AndUnpaidOnS02,
         .road = kCashier +
                 "click mesa(2)\ntype txtMonto(1) 120\nkey Enter\nclick btnAceptar\nanswer YES\n" +
                 "expect message \"Desea cancelar el documento?\"\n" +
                 "expect form FRMESCOGERMESA\n" + is("DOCUMENTO-PAGADO", "SI") + orderOnS20("") +
                 "set item REG-07-PAR.PIDE-DATOS-CLIENTE 0\nset item REG-USR-PAR.CANCELAR-DOCUMENTOS 0\nkey F10\n" +
                 kNoDocument + "answer OK\n",
         .whileOpen = is("TIPO-AUTORIZACION", "\"CANCELAR DOCUMENTOS\"") + is("DOCUMENTO-A-CANCELAR", "0100000001") +
                      is("DOCUMENTO-PAGADO", "NO"),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("DOCUMENTO-A-CANCELAR", "0100000001") + is("DOCUMENTO-PAGADO", "NO")},
        // A table without an unpaid invoice typed on the reopen screen:
        // the table chosen stands while the refusal is read and after it.
        {.form = "FRMREABRIRMESA",
         .road = kSupervisor + "click btnReabrirMesa\ntype txtMesa S03\nkey Enter\n" +
                 "expect message \"Mesa no tiene una factura pendiente!\"\n",
         .whileOpen = is("MESA-LECTURA", "S03"),
         .leave = "answer OK\n",
         .back = "FRMESCOGERMESA",
         .after = is("MESA-LECTURA", "S03")},
        // A count saved for the main box, which had none: the count exists
        // from the save on.
        {.form = "FRMCONTARDINERO",
         .road = optionsOverTheMap(kSupervisor) + "click btnContarDinero\nselect cmbCaja \"CAJA PRINCIPAL\"\n" +
                 is("EXISTE-REGISTRO", "0") + "type txtCantidad(1) 1\nkey Enter\nclick btnAceptar\n" +
                 "expect message \"Conteo actualizado correctamente!\"\n",
         .whileOpen = is("EXISTE-REGISTRO", "1"),
         .leave = "answer OK\nexpect message \"Desea Imprimir el Conteo de Dinero?\"\nanswer NO\nclick btnSalir\n",
         .back = "FRMOPCIONESADICIONALES"},
        // A sale paid first at the quick-sale cash box: the table taken
        // afresh for the next customer has no document to pay.
        {.form = "FRMPEDIDOS",
         .road = R"(type txtClave 4444
key Enter
expect form FRMPEDIDOS
click Pedido(5)
click Pedido(1)
key F10
expect form FRMDATOSCLIENTE
type txtDatosCliente(1) J298765432
key Enter
click btnAceptar
expect form FRMCANCELACION
type txtMonto(1) 105,85
click btnAceptar
expect message "Desea cancelar el documento?"
answer Yes
)",
         .whileOpen = "expect rows ListViewPedido 0\n" + is("DOCUMENTO-A-CANCELAR", "0000000000")},
        // The reprint query's own items: the kind of document is set once
        // the document is known, and stands when the print right is then
        // refused; the product the look-up brought stands when the query is
        // left by Escape, and is blanked when it is left by Salir.
        {.form = "FRMAUTORIZACION",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "type txtProducto TEQUE\nkey Enter\nrow ListViewConsultaProductos 1\n" +
                 "set item REG-USR-PAR.IMPRIMIR-DOCUMENTO 0\n" +
                 "click btnOpciones\nclick btnImprimirDocumento\nrow ListViewDocumentos 1\nclick btnImprimir\n",
         .whileOpen = is("TIPO-AUTORIZACION", "\"IMPRIMIR DOCUMENTO\"") + is("TIPO-FACTURA", "1") +
                      is("PRODUCTO-TRAIDO", "E01"),
         .leave = "click btnSalir\n",
         .back = "FRMCONSULTADOCUMENTOS",
         .after = is("TIPO-FACTURA", "1") + "key Escape\nexpect form FRMOPCIONESADICIONALES\n" +
                  is("PRODUCTO-TRAIDO", "E01") + is("TIPO-FACTURA", "1") +
                  "click btnImprimirDocumento\nclick btnSalir\nexpect form FRMOPCIONESADICIONALES\n" +
                  is("PRODUCTO-TRAIDO", "\"\"")},
        // Answers that nest: S01's new order for waiter 002, whose waiter the
        // options menu changes to 003 while the waiter choice stays open
        // under the order screen; leaving, the choice writes nothing back.
        {.form = "FRMCAMBIARMESONERO",
         .road = kCashier + "click mesa(1)\nclick mesonero(2)\nexpect form FRMPEDIDOS\n" +
                 is("MESONERO-LECTURA", "002") + "click btnOpciones\nclick btnCambiarMesonero\n",
         .whileOpen = is("MESONERO-CAMBIADO", "SI") + is("MESONERO-LECTURA", "002"),
         .leave = "click mesonero(3)\n",
         .back = "FRMPEDIDOS",
         .after = is("MESONERO-LECTURA", "003") + "click BtnMesas\nexpect form FRMESCOGERMESA\n" +
                  is("MESONERO-LECTURA", "003")},
    });
}

// A step writes its item whatever it held: a step that moves an item back
// to a value the same screen gave it before writes it again, though another
// form moved it in between; the box choices, the product box and the
// invoice generation write theirs at their steps, and what reads them
// later sees it. Every row reaches its start by the screens.
TEST_P(ScreenRoads, StepsThatSetItemsBack) {
    // A split S02 whose seat 2 holds an order: its touch opens the seat choice.
    const std::string splitS02 = R"({"MESAS": [{"CODIGO": "S02 S2", "DESCRIPCION": "MESA 2 S2", "AMBIENTE": "1"}],
 "PEDIDOS-T": [{"MESA": "S02 S2", "TOTAL": "12.00"}]})";
    // E09, the tequeños priced at the level the user chooses for the line.
    const std::string levelChosenE09 =
        R"({"PRODUCTOS": [{"CODIGO": "E09", "NOMBRE": "TEQUEÑOS A ESCOGER", "GRUPO": "01", "TIPO-IVA": 1,
 "PRECIO1": "6.00", "PRECIO1-IVA": "6.96", "PRECIO2": "219.00", "PRECIO2-IVA": "254.04", "PRECIO3": "175.20",
 "PRECIO3-IVA": "203.23", "ESCOGER-PRECIO": 1, "IMPRIME-COMANDA": 0, "PLATO": 1, "SIN-CONTROL-EXISTENCIA": 1}]})";
    // The customer V12345678 looked up on the receivables screen (found:
    // EXISTE-REGISTRO 1), the screen left to the options menu over the map.
    const std::string customerFound = optionsOverTheMap(kSupervisor) + R"(click btnCuentasPorCobrar
type txtCodigoCliente V12345678
key Enter
)" + is("EXISTE-REGISTRO", "1") + "click btnSalir\nexpect form FRMOPCIONESADICIONALES\n";
    runRoads({
        // The touch's origin after the order screen's menu: table 1's touch
        // wrote "DESDE MESAS", the order's menu "DESDE PEDIDOS"; table 2's
        // touch writes "DESDE MESAS" again.
        {.form = "FRMESCOGERMESONERO",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "click btnOpciones\nexpect form FRMOPCIONESADICIONALES\n" +
                 is("ORIGEN-OPCIONES", "\"DESDE PEDIDOS\"") + "click btnSalir\nexpect form FRMPEDIDOS\n" +
                 "click BtnMesas\nexpect form FRMESCOGERMESA\nclick mesa(2)\n",
         .whileOpen = is("ORIGEN-OPCIONES", "\"DESDE MESAS\""),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("ORIGEN-OPCIONES", "\"DESDE MESAS\"")},
        // The seat choice left by Salir ("SI"); the next touch writes "NO",
        // on a table with no seats as well.
        {.form = "FRMESCOGERMESONERO",
         .records = splitS02,
         .road = kCashier + "click mesa(2)\nexpect form FRMESCOGERSILLA\nclick btnSalir\nexpect form FRMESCOGERMESA\n" +
                 is("SALIR-ESCOGER-SILLA", "SI") + "click mesa(1)\n",
         .whileOpen = is("SALIR-ESCOGER-SILLA", "NO"),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("SALIR-ESCOGER-SILLA", "NO")},
        // The map's menu refused after both menus were opened: its preset
        // "DESDE MESAS" stands while the supervisor's key is asked.
        {.form = "FRMAUTORIZACION",
         .setup = kOrderOnS01,
         .road = "advance 1\n" + optionsOverTheMap(kCashier) + "click btnSalir\nexpect form FRMESCOGERMESA\n" +
                 "click mesa(1)\nexpect form FRMPEDIDOS\nclick btnOpciones\nexpect form FRMOPCIONESADICIONALES\n" +
                 "click btnSalir\nexpect form FRMPEDIDOS\nclick BtnMesas\nexpect form FRMESCOGERMESA\n" +
                 is("ORIGEN-OPCIONES", "\"DESDE PEDIDOS\"") + "set item REG-USR-PAR.OPCIONES 0\nclick btnOpciones\n",
         .whileOpen = is("TIPO-AUTORIZACION", "OPCIONES") + is("ORIGEN-OPCIONES", "\"DESDE MESAS\""),
         .leave = "click btnSalir\n",
         .back = "FRMESCOGERMESA",
         .after = is("ORIGEN-OPCIONES", "\"DESDE MESAS\"")},
        // The waiter changed inside the waiter choice ("SI"); the order
        // screen's menu, refused, has preset "NO" again.
        {.form = "FRMAUTORIZACION",
         .road = kCashier + "click mesa(1)\nclick mesonero(2)\nexpect form FRMPEDIDOS\n" +
                 "click btnOpciones\nclick btnCambiarMesonero\nclick mesonero(3)\nexpect form FRMPEDIDOS\n" +
                 is("MESONERO-CAMBIADO", "SI") + "set item REG-USR-PAR.OPCIONES 0\nclick btnOpciones\n",
         .whileOpen = is("TIPO-AUTORIZACION", "OPCIONES") + is("MESONERO-CAMBIADO", "NO"),
         .leave = "click btnSalir\n",
         .back = "FRMPEDIDOS",
         .after = is("MESONERO-CAMBIADO", "NO")},
        // A level chosen for one line holds for that line only: the order
        // screen's level is 1 again once the line is written.
        {.form = "FRMESCOGERPRECIO",
         .records = levelChosenE09,
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "type txtProducto E09\nkey Enter\n",
         .whileOpen = is("NRO-PRECIO-DEFECTO", "1"),
         .leave = "click btnPrecio2\n",
         .back = "FRMPEDIDOS",
         .after = "expect rows ListViewPedido 5\n" + is("NRO-PRECIO-DEFECTO", "1")},
        // The cash count's box without a saved count after the receivables
        // screen found its customer: EXISTE-REGISTRO is 0 again; the box's
        // printer is that of its X and Z reports.
        {.form = "FRMCONTARDINERO",
         .road = customerFound + "click btnContarDinero\n",
         .whileOpen = is("EXISTE-REGISTRO", "1") + "select cmbCaja \"CAJA PRINCIPAL\"\n" + is("EXISTE-REGISTRO", "0") +
                      is("IMPRESORA-PARA-CORTESXZ", "01"),
         .leave = "click btnSalir\n",
         .back = "FRMOPCIONESADICIONALES"},
        // The same on the close screen.
        {.form = "FRMCIERRECAJA",
         .road = customerFound + "click btnCorteParcial\n",
         .whileOpen = is("EXISTE-REGISTRO", "1") + "select cmbCaja 2\n" + is("EXISTE-REGISTRO", "0") +
                      is("IMPRESORA-PARA-CORTESXZ", "01"),
         .leave = "click btnSalir\n",
         .back = "FRMOPCIONESADICIONALES"},
        // The close opened from the menu takes the printer the close left
        // before: box 04's Epson, chosen on an X close left by Salir.
        {.form = "FRMCIERRECAJA",
         .road = optionsOverTheMap(kSupervisor) + "click btnCorteParcial\nselect cmbCaja 5\n" +
                 is("IMPRESORA-PARA-CORTESXZ", "07") + "click btnSalir\nexpect form FRMOPCIONESADICIONALES\n" +
                 "click btnCorteTotal\n",
         .whileOpen = is("IMPRESORA-PARA-CORTESXZ", "07"),
         .leave = "click btnSalir\n",
         .back = "FRMOPCIONESADICIONALES",
         .after = is("IMPRESORA-PARA-CORTESXZ", "07")},
        // Box 06 chosen on a Z close left by Salir, then the Z run from the
        // menu before any box is chosen: nothing to close, and the Z goes
        // to box 06's Bixolon.
        {.form = "FRMCIERRECAJA",
         .records = kFiscalBox06,
         .road = optionsOverTheMap(kSupervisor) + "click btnCorteTotal\nselect cmbCaja 6\nclick btnSalir\n" +
                 "expect form FRMOPCIONESADICIONALES\nclick btnCorteTotal\n",
         .whileOpen = R"Z(click btnAceptar
expect message "Montos en Cero(0)!"
answer OK
expect message "Está Seguro de realizar el CORTE Z de la Impresora?"
answer YES
expect command "BIXOLON.EXE SendCmd(I0Z)"
)Z",
         .leave = "click btnSalir\n",
         .back = "FRMOPCIONESADICIONALES"},
        // The product box: Enter writes VIENE-CON-ENTER "1", its focus "0";
        // the price check's look-up opens in the mode the box left.
        {.form = "FRMCONSULTAPRODUCTOS",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "type txtProducto TEQUE\nkey Enter\n",
         .whileOpen = is("VIENE-CON-ENTER", "1") + is("PRODUCTO-CON-ENTER", "TEQUE"),
         .leave = "focus txtBusqueda\nkey Escape\n",
         .back = "FRMPEDIDOS",
         .after = is("VIENE-CON-ENTER", "0") + "click BtnMesas\nexpect form FRMESCOGERMESA\n" +
                  "click btnPrecios\nexpect form FRMCONSULTAPRECIOS\nclick btnConsultar\n" +
                  "expect form FRMCONSULTAPRODUCTOS\n" + is("VIENE-CON-ENTER", "0")},
        // An Enter that finds its product leaves "1" after the order screen:
        // the price check's look-up opens on the typed text, its list focused.
        {.form = "FRMCONSULTAPRODUCTOS",
         .setup = kOrderOnS01,
         .road = orderOnS01(kCashier) + "type txtProducto E01\nkey Enter\nexpect rows ListViewPedido 5\n" +
                 "click BtnMesas\nexpect form FRMESCOGERMESA\nclick btnPrecios\nexpect form FRMCONSULTAPRECIOS\n" +
                 "click btnConsultar\n",
         .whileOpen = "expect focus ListViewConsultaProductos\n" + is("VIENE-CON-ENTER", "1"),
         .leave = "click btnSalir\n",
         .back = "FRMCONSULTAPRECIOS",
         .after = is("VIENE-CON-ENTER", "1")},
        // A document continued on the reprint query into an invoice of
        // fiscal cash box 02, which asks for the customer's data: the
        // generation's printer look-up writes DATOS-CLIENTE-LEC "1" before
        // the customer dialog it opens.
        {.form = "FRMDATOSCLIENTE",
         .road = optionsOverTheMap(kCashier + "set item REG-07-PAR.SERIE 02\n") +
                 "click btnImprimirDocumento\nrow ListViewDocumentos 1\nclick btnContinuar\nanswer YES\n",
         .whileOpen = is("DATOS-CLIENTE-LEC", "1") + is("DOCUMENTO-FISCAL", "0200000001") +
                      "type txtDatosCliente(1) J298765432\nkey Enter\n",
         .leave = "click btnAceptar\n",
         .back = "FRMCONSULTADOCUMENTOS",
         .after = is("DATOS-CLIENTE-LEC", "1")},
    });
}

INSTANTIATE_TEST_SUITE_P(Stores, ScreenRoads, ::testing::Values(Backend::Embedded, Backend::Server),
                         ludramek::store_testing::backendName);
