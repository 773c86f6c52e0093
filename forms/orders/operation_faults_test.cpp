// The invoice button of the order screen with each of its store operations
// failing in turn (forms/testing/operation_faults.h): the invoice written,
// printed on the cash box's plain or fiscal printer, its kitchen tickets
// sent; then the same press through the real customer dialog and payment
// screen, and a shift of two quick sales left for the floor map.
#include "app/calls/orders.h"
#include "app/calls/payment.h"
#include "app/testing/headless_driving.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/operaciones.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/productos.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "forms/testing/calls.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/operation_faults.h"
#include "forms/testing/stand_in_forms.h"
#include "printing/fiscal/testing/sample_document.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace PR = layout::PEDIDOS_R;
namespace U = layout::USUARIOS;
using testing::FaultSweepStep;
using testing::StandIns;

// Table 01's order of two lines not yet sent to the kitchen (printer 007),
// at cash box 01 whose printer 001 is of `model`; invoice 0100000120 next.
const char* kOrder = R"json({
 "CAJAS": [{"ESTATUS": "0", "CAJA": 1, "SERIE": 1, "IMPRESORA": 1, "IMPRIME-DOCUMENTOS": 1,
            "LINEAS-ENCABEZADO": 3, "LINEAS-RENGLONES": 2, "LINEAS-PIE": 4, "COPIAS": 1,
            "IMPRIME-COMANDAS": 1, "LINEAS-ENCABEZADO-COMANDA": 2, "LINEAS-RENGLONES-COMANDA": 1,
            "LINEAS-PIE-COMANDA": 1, "COPIAS-COMANDA": 1}],
 "MESAS": [{"ESTADO": 0, "CODIGO": "01", "DESCRIPCION": "MESA 1", "AMBIENTE": "1", "IMPRIME-COMANDA": 1, "COPIAS": 1}],
 "BLOQUEO": [{"MESA": "01"}],
 "MESONEROS": [{"ESTADO": "0", "CODIGO": 7, "NOMBRE": "JOSE", "IMPRIME-COMANDA": 1}],
 "CONSECUTIVOS": [{"CLAVE": "01", "CONTADOR-DOCUMENTOS-1": 120, "CONTADOR-COMANDAS-7": 30}],
 "GRUPOS": [{"CODIGO": "01", "NOMBRE": "PLATOS", "TIPO": 0}],
 "PRODUCTOS": [{"CODIGO": "CAFE", "NOMBRE": "CAFE", "GRUPO": "01", "TIPO-IVA": 1, "PRECIO1": "2.00",
                "PRECIO1-IVA": "2.32", "SIN-CONTROL-EXISTENCIA": 1, "IMPRIME-COMANDA": 1, "IMPRESORA1": 7},
               {"CODIGO": "123", "NOMBRE": "PARRILLA", "GRUPO": "01", "TIPO-IVA": 1, "PRECIO1": "10.00",
                "PRECIO1-IVA": "11.60", "SIN-CONTROL-EXISTENCIA": 1, "IMPRIME-COMANDA": 1, "IMPRESORA1": 7}],
 "PEDIDOS-T": [{"ESTADO": " ", "MESA": "01", "MESONERO": 7, "SUBTOTAL": "12.00", "BASE-IMPONIBLE": "12.00",
                "MONTO-IVA": "1.92", "TOTAL": "13.92", "PRECUENTA-IMPRESA": "N", "NUMERO-PEDIDO": 41}],
 "PEDIDOS-R": [
  {"MESA": "01", "HORA-RENGLON": 12000000, "MESA-RENGLON": "01", "RENGLON": 1, "PRODUCTO": "CAFE",
   "DESCRIPCION": "CAFE", "CANTIDAD": "1.000", "PRECIO": "2.00", "SUBTOTAL": "2.00", "TASA-IVA": "16.00",
   "PRECIO-IVA": "2.32", "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7, "NUMERO-PRECIO": 1},
  {"MESA": "01", "HORA-RENGLON": 12010000, "MESA-RENGLON": "01", "RENGLON": 2, "PRODUCTO": "123",
   "DESCRIPCION": "PARRILLA", "CANTIDAD": "1.000", "PRECIO": "10.00", "SUBTOTAL": "10.00", "TASA-IVA": "16.00",
   "PRECIO-IVA": "11.60", "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7, "NUMERO-PRECIO": 1}],
 "FACTURAS-T": [], "FACTURAS-R": [], "OPERACIONES": [], "CONTORNOS-AS": [], "TASASIVA": []
})json";

// How the press goes on: at a quick-sale cash box the order is paid first;
// the payment screen and the customer dialog are the real ones, or a
// payment screen stands in (declining after the invoice, accepting before
// it) and no customer is asked for.
struct Road {
    bool quickSale = false;
    bool realScreens = false;
    bool customer = false;   // the cash box asks for the order's customer
};

struct OrderToInvoice : testing::Fixture {
    OrderToInvoice(const std::string& server, const std::string& model, Road road = {}) : Fixture(server) {
        if (!road.realScreens)
            payment.emplace(std::map<std::string, StandIns::Answer>{
                {"FRMCANCELACION",
                 StandIns::answering<PaymentCall>([road](PaymentCall::Answer& a) { a.paid = road.quickSale; })}});
        load(kOrder);
        load(R"json({"FORMASPAGO": [{"CODIGO": 1, "NOMBRE": "EFECTIVO Bs.", "TIPO-PAGO": 1, "CODIGO-FISCAL": "01"}],
                     "CLIENTES": []})json");
        printer(1, "CAJA 1", "PRINT /D:LPT1", model);
        printer(7, "COCINA", "IMPRIMIR.BAT COCINA", "<NINGUNA>");
        templates(model);
        writeFile("DATA\\ENCABEZADCOM01.TXT", "COMANDA @005A04 @011A11\r\nMESONERO @008A20\r\n");
        writeFile("DATA\\RENGLONESCOM01.TXT", "@104N06 @103A30\r\n");
        writeFile("DATA\\PIEPAGINACOM01.TXT", "FIN\r\n");

        floortest::loggedIn(session);
        session.empresaLoaded = true;
        session.reg07Par.assign(read(C::def, "01")->bytes());
        session.regEmpPar.setText(E::NOMBRE, "RESTAURANTE DE PRUEBA");
        session.regEmpPar.setText(E::MONEDA, "Bs.");
        session.regEmpPar.setNum(E::COMANDAS_ACTIVAS, 1);
        session.regIvaPar.setNum(layout::TASASIVA::TASA_1, Decimal(1600, 2));
        session.regUsrPar.setNum(U::IMPRIMIR_DOCUMENTO, 1);
        session.regUsrPar.setNum(U::CANCELAR_DOCUMENTOS, 1);
        session.reg07Par.setNum(C::CAJA_RAPIDA, road.quickSale ? 1 : 0);
        session.reg07Par.setNum(C::PIDE_DATOS_CLIENTE, road.customer ? 1 : 0);
    }

    void printer(int code, const std::string& name, const std::string& command, const std::string& model) {
        namespace I = layout::IMPRESORAS;
        Record p(I::def);
        p.setNum(I::IMPRESORA, code);
        p.setText(I::ESTATUS, "0");
        p.setText(I::NOMBRE, name);
        p.setText(I::COMANDO, command);
        p.setText(I::MODELO, model);
        write(p);
    }

    // The templates of cash box 01's invoices: a plain printer's, or the
    // fiscal family's of its model.
    void templates(const std::string& model) {
        if (model == "<NINGUNA>") {
            writeFile("DATA\\ENCABEZAD01.TXT", "FACTURA @011A11 MESA @006A10\r\n\r\nFECHA @002A10\r\n");
            writeFile("DATA\\RENGLONES01.TXT", "@104N05 @103A24@108N12\r\n\r\n");
            writeFile("DATA\\PIEPAGINA01.TXT", "TOTAL @033N12\r\n\r\n\r\n\r\n");
            return;
        }
        namespace PF = printing::fiscal;
        for (const auto& [name, text] : PF::testing::sampleTemplateFiles(PF::Family::Epson, "01")) writeFile(name, text);
    }

    // The order screen on table 01, waiting for input.
    void open(Runtime& rt) {
        OrderCall::Request request;
        request.table.code = "01";
        request.table.table->assign(read(layout::MESAS::def, "01")->bytes());
        request.waiter = "007";
        call.emplace(host, rt, request);
        if (!host.find("FRMPEDIDOS")) throw std::runtime_error("the order screen did not open");
    }

    // The floor map of area 1 and the order screen of table 01 chosen on it.
    void openFromTheMap() {
        floortest::addArea(*store, "1", "SALON");
        host.start("FRMESCOGERMESA");
        host.click("mesa", 1);
        if (!host.find("FRMPEDIDOS")) throw std::runtime_error("the order screen did not open");
    }

    // The invoice button pressed and the screens it opens gone through as
    // a cashier would: the customer's id and name typed and accepted, the
    // amount typed in cash and accepted; each box answered by `answers`. A
    // fault told ends it: the cashier goes no further.
    void invoiceAndGoThrough(const std::map<std::string, MsgAnswer>& answers) {
        const size_t shown = host.messages.size();
        host.key(keys::functionKey(10));
        const auto goOn = [&](const char* form) {
            testing::answerBoxes(host, answers);
            for (const std::string& told : test_support::messagesFrom(host, shown))
                if (told.rfind("Problemas con ", 0) == 0) return false;
            return host.find(form) != nullptr;
        };
        if (goOn("FRMDATOSCLIENTE")) {
            test_support::typeInto(host, "txtDatosCliente", 1, "V12345678");
            host.focus("txtDatosCliente", 2);   // the id looked up as it is left
            if (goOn("FRMDATOSCLIENTE")) {
                test_support::typeKeys(host, "CARLOS PEREZ");
                host.click("btnAceptar");
            }
        }
        if (goOn("FRMCANCELACION")) {
            test_support::typeInto(host, "txtMonto", 1, "20");
            host.click("btnAceptar");
        }
        testing::answerBoxes(host, answers);
    }

    // A sale at a quick-sale cash box: the invoice button pressed and the
    // screens it opens gone through; then, the next sale on the same
    // screen, a coffee typed in.
    void quickSale(const std::map<std::string, MsgAnswer>& answers, bool thenACoffee) {
        invoiceAndGoThrough(answers);
        if (!thenACoffee) return;
        test_support::typeInto(host, "txtProducto", 0, "CAFE");
        host.key(keys::Enter);
        testing::answerBoxes(host, answers);
    }

    std::optional<StandIns> payment;
    std::optional<testing::CallUnderTest<OrderCall>> call;
};

// What a fault that leaves an invoice's kitchen tickets owed says of them.
constexpr const char* kKitchenTicketsOwed = "Sus comandas se enviarán al entrar de nuevo.";

// What a kitchen ticket left owed leaves as it was: the invoice lines'
// printed flags unset, the printer's ticket counter not moved on.
void kitchenTicketsOwed(testing::StepRecords& records) {
    namespace FR = layout::FACTURAS_R;
    namespace CO = layout::CONSECUTIVOS;
    for (std::string& bytes : records[FR::def.name]) {
        Record line(FR::def, bytes);
        for (const Field* f : {&FR::COMANDA_1_IMPRESA, &FR::COMANDA_2_IMPRESA, &FR::COMANDA_3_IMPRESA,
                               &FR::COMANDA_4_IMPRESA})
            line.setNum(*f, 0);
        bytes = std::string(line.bytes());
    }
    for (std::string& bytes : records[CO::def.name]) {
        Record counters(CO::def, bytes);
        for (const Field& f : CO::CONTADOR_COMANDAS) counters.setNum(f, 0);
        bytes = std::string(counters.bytes());
    }
}

std::vector<FaultSweepStep<OrderToInvoice>> steps() {
    const std::vector<const FileDef*> files = {
        &layout::CONSECUTIVOS::def, &layout::PEDIDOS_T::def, &PR::def,  &layout::FACTURAS_T::def,
        &layout::FACTURAS_R::def,   &layout::OPERACIONES::def, &layout::MESAS::def, &layout::PRODUCTOS::def,
        &layout::CLIENTES::def};
    const auto at = [](const char* model, Road road = {}) {
        return [model, road](const std::string& server) { return std::make_unique<OrderToInvoice>(server, model, road); };
    };
    // A cash box that groups the order's equal lines as it invoices: the
    // lines go through the table's work file first.
    const auto grouping = [](const std::string& server) {
        auto f = std::make_unique<OrderToInvoice>(server, "<NINGUNA>");
        f->session.reg07Par.setNum(C::AGRUPA_AL_FACTURAR, 1);
        return f;
    };
    const auto press = [](Runtime&, OrderToInvoice& f) { f.host.key(keys::functionKey(10)); };
    const auto open = [](Runtime& rt, OrderToInvoice& f) { f.open(rt); };
    const std::map<std::string, MsgAnswer> pay = {{"Desea cancelar el documento?", MsgAnswer::Yes}};
    // The press on the road where the invoice comes first, through the real
    // customer dialog (when the cash box asks) and payment screen. Its
    // units: the customer's (when asked), the invoice's, the kitchen
    // tickets', the payment's.
    const auto invoiceThenPay = [pay, files, at, open](const char* name, const char* model, bool customer) {
        const std::string invoiced = "La factura 0100000120 quedó grabada.";
        std::vector<std::string> units = {invoiced, invoiced};
        if (customer) units.insert(units.begin(), "Los datos del cliente quedaron grabados.");
        return FaultSweepStep<OrderToInvoice>{
            .name = name, .make = at(model, {.realScreens = true, .customer = customer}), .files = files,
            .step = [pay](Runtime&, OrderToInvoice& f) { f.invoiceAndGoThrough(pay); },
            .kept = {"quedó grabad"}, .answers = pay, .before = open, .owed = kitchenTicketsOwed, .owedWords = kKitchenTicketsOwed,
            .keptAfterUnit = units};
    };
    // Two quick sales made on the screen opened from the floor map; then
    // back to the map, which the order screen hands nothing of them.
    const FaultSweepStep<OrderToInvoice> shift{
        .name = "two quick sales, then the map",
        .make = at("<NINGUNA>", {.quickSale = true, .realScreens = true}),
        .files = files,
        .step = [](Runtime&, OrderToInvoice& f) { f.host.click("BtnMesas"); },
        .answers = pay,
        .before = [pay](Runtime&, OrderToInvoice& f) {
            f.openFromTheMap();
            f.quickSale(pay, true);
            f.quickSale(pay, false);
        },
        .keepsNothing = true};
    return {
        {.name = "invoice, plain printer", .make = at("<NINGUNA>"), .files = files, .step = press,
         .kept = {"quedó grabada"}, .before = open, .owed = kitchenTicketsOwed, .owedWords = kKitchenTicketsOwed},
        {.name = "invoice, fiscal printer", .make = at("EPSON"), .files = files, .step = press,
         .kept = {"quedó grabada"}, .before = open, .owed = kitchenTicketsOwed, .owedWords = kKitchenTicketsOwed},
        {.name = "invoice, its lines grouped first", .make = grouping, .files = files, .step = press,
         .kept = {"quedó grabada"}, .before = open, .owed = kitchenTicketsOwed, .owedWords = kKitchenTicketsOwed},
        // The next sale begins on the same screen: a fault there keeps the invoice.
        {.name = "invoice paid first, quick sale", .make = at("EPSON", {.quickSale = true}), .files = files,
         .step = press, .kept = {"quedó grabada"}, .before = open, .owed = kitchenTicketsOwed, .owedWords = kKitchenTicketsOwed,
         .keptAfterUnit = {"La factura 0100000120 quedó grabada.", "La factura 0100000120 quedó grabada."}},
        invoiceThenPay("invoice, then paid, plain printer, the customer asked", "<NINGUNA>", true),
        invoiceThenPay("invoice, then paid, plain printer", "<NINGUNA>", false),
        invoiceThenPay("invoice, then paid, fiscal printer, the customer asked", "EPSON", true),
        invoiceThenPay("invoice, then paid, fiscal printer", "EPSON", false),
        shift,
    };
}

TEST(EveryOperationFault, Invoice) { testing::expectEveryOperationFault(steps()); }

TEST(EveryOperationFaultFromThenOn, Invoice) {
    testing::expectEveryOperationFault(steps(), testing::Failing::FromThenOn);
}

TEST(EveryOperationFaultOnTheServer, Invoice) { testing::expectSampledOperationFaults(steps()); }

} // namespace
} // namespace ludramek
