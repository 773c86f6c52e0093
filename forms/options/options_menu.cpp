// frmOpcionesAdicionales (FRMOPCIONESADICIONALES): the additional-options
// menu of the table screen (OptionsCall::Origin::Tables) and the order
// screen (any other origin). Closes, cash count, expenses, receivables and document
// queries open their screens behind the user's right or a supervisor's
// authorization; three sales reports are written by their report forms and
// printed on the printer chosen in the list; the fiscal Z report goes
// through the close's one fiscal routine; and, for the order on screen, the
// whole order can be cancelled, its waiter changed, the total discount
// applied and the cash drawer opened.
#include "app/calls/call_items.h"
#include "app/calls/cashcount.h"
#include "app/calls/close.h"
#include "app/calls/common.h"
#include "app/calls/lines.h"
#include "app/calls/options.h"
#include "app/calls/queries.h"
#include "app/calls/receivables.h"
#include "app/calls/reports.h"
#include "app/calls/tables.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/usuarios.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/all_forms.h"
#include "forms/common/fiscal_report.h"
#include "forms/common/authorization.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/options/cancel_order.h"
#include "forms/options/options_menu.h"
#include "forms/common/report_output.h"
#include "forms/common/station_devices.h"
#include "forms/common/table_lock_step.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace P = layout::IMPRESORAS;
namespace U = layout::USUARIOS;

namespace {

Item<2> userCashBox(const Session& s) { return s.regUsrPar.text(U::CAJA); }

// What a button of the menu sets before it tests the right and opens its
// screen, the menu's own items: each stands from the press on, also when
// the right is refused.
struct Asked {
    Shared<CloseCall::Kind> close = CloseCall::Kind::Unset;               // TIPO-CIERRE
    Shared<DocumentQueryCall::Mode> query = DocumentQueryCall::Mode::Both;   // TIPO-CONSULTA
    Shared<Item<2>> cashBox;                                              // CAJA-GLOBAL-EXTERNAL
    // IMPRESORA-PARA-CORTESXZ, which the menu leaves as it finds it: the
    // close starts from it until a box is chosen there.
    Shared<std::optional<std::string>> closePrinter;
};

// A screen the menu opens for the order or the floor map it was called
// over, with what the button set.
using Opener = void (*)(Runtime&, const OptionsCall::Request&, const Asked&);

// A screen that asks nothing.
template <class C>
void openScreen(Runtime& rt, const OptionsCall::Request&, const Asked&) {
    rt.call<C>();
}

void openClose(Runtime& rt, const OptionsCall::Request&, const Asked& asked) {
    rt.call<CloseCall>({.kind = asked.close, .fiscalPrinter = asked.closePrinter});
}

// The queries print with the table the menu was called over.
template <const char* Form>
void openQuery(Runtime& rt, const OptionsCall::Request& r, const Asked& asked) {
    rt.call<DocumentQueryCall>(Form, {.mode = asked.query, .table = r.table.table});
}
constexpr char kCurrentDocuments[] = "FRMCONSULTADOCUMENTOS";
constexpr char kHistoryDocuments[] = "FRMCONSULTADOCUMENTOSH";

// A button behind the user's right or a supervisor's authorization, with
// what it sets first.
struct GuardedButton {
    const char* control;
    const Field* right;
    const char* operation;
    void (*set)(Asked&, const Session&);
    Opener open;
};

const GuardedButton kGuarded[] = {
    {"btnCorteParcial", &U::CIERRE_FISCAL, "CIERRE FISCAL",
     [](Asked& a, const Session&) { a.close = CloseCall::Kind::X; }, openClose},
    {"btnCorteTotal", &U::CIERRE_FISCAL, "CIERRE FISCAL",
     [](Asked& a, const Session&) { a.close = CloseCall::Kind::Z; }, openClose},
    {"btnContarDinero", &U::CONTAR_DINERO, "CONTAR DINERO", [](Asked&, const Session&) {}, openScreen<CashCountCall>},
    {"btnGastos", &U::GASTOS, "GASTOS", [](Asked&, const Session&) {}, openScreen<ExpensesCall>},
    {"btnCuentasPorCobrar", &U::CUENTAS_POR_COBRAR, "CUENTAS POR COBRAR",
     [](Asked& a, const Session& s) { a.cashBox = userCashBox(s); },
     [](Runtime& rt, const OptionsCall::Request&, const Asked& asked) { rt.call<ReceivablesCall>({.cashBox = asked.cashBox}); }},
    {"btnAnularDocumento", &U::ANULAR_DOCUMENTO, "ANULAR DOCUMENTO",
     [](Asked& a, const Session&) { a.query = DocumentQueryCall::Mode::Annul; }, openQuery<kCurrentDocuments>},
    {"btnAnularDocumentoHistorico", &U::ANULAR_DOCUMENTO, "ANULAR DOCUMENTO",
     [](Asked& a, const Session&) { a.query = DocumentQueryCall::Mode::Annul; }, openQuery<kHistoryDocuments>},
};

// The reports printed on the chosen printer: the report form's call (for
// the cash box the report is of) and the file it writes.
struct PrintedReport {
    const char* control;
    void (*run)(Runtime&);
    const char* file;
};

const PrintedReport kReports[] = {
    {"btnVentasGrupos",
     [](Runtime& rt) { rt.call<ProductSalesCall>({.batch = true, .cashBox = userCashBox(rt.session())}); },
     "REPORTES\\VPRODUCTOS.TXT"},
    {"btnVentasDocumentos",
     [](Runtime& rt) {
         rt.call<DocumentSalesCall>({.batch = true, .cashBox = rt.session().reg07Par.text(C::CAJA)});
     },
     "REPORTES\\VDOCUMENTOS.TXT"},
    {"btnProductoMesonero",
     [](Runtime& rt) { rt.call<BoxReportCall>("FRMREPVENTASPRODMESON", {.cashBox = userCashBox(rt.session())}); },
     "REPORTES\\VPRODMESON.TXT"},
};

constexpr std::string_view kNoProduct = "000  ";

// Buttons that Escape closes the menu from.
const char* const kEscapeButtons[] = {"btnCorteParcial", "btnCorteTotal", "btnVentasGrupos", "btnVentasDocumentos",
                                      "btnProductoMesonero", "btnContarDinero", "btnGastos", "btnCuentasPorCobrar",
                                      "btnImprimirDocumento", "btnAnularDocumento", "btnAnularPedido", "btnSalir"};

class OptionsMenu : public Called<OptionsCall> {
public:
    OptionsMenu() : Called(optionsMenuDef()) {
        onForm(Event::Opened, [this] { opened(); });
        for (const GuardedButton& b : kGuarded)
            on(b.control, Event::Click, [this, &b](EventArgs&) { guarded(b); });
        for (const PrintedReport& r : kReports)
            on(r.control, Event::Click, [this, &r](EventArgs&) { report(r); });
        for (const char* b : kEscapeButtons)
            on(b, Event::KeyPress, [this](EventArgs& a) {
                if (a.keyCode == keys::Escape) {
                    a.keyCode = 0;
                    close();
                }
            });
        on("btnImprimirDocumento", Event::Click, [this](EventArgs&) {
            asked_.query = DocumentQueryCall::Mode::Reprint;
            openQuery<kCurrentDocuments>(rt(), request(), asked_);
        });
        on("btnSoloFiscalZ", Event::Click, [this](EventArgs&) { fiscalZ(); });
        on("btnAnularPedido", Event::Click, [this](EventArgs&) { cancel(); });
        on("btnCambiarMesonero", Event::Click, [this](EventArgs&) { changeWaiter(); });
        on("btnDividirMesa", Event::Click, [this](EventArgs&) { drawer(); });
        on("btnDescuento", Event::Click, [this](EventArgs&) {
            const auto a = rt().call<TotalDiscountCall>({.table = request().table.code});
            answer().discountApplied = a && a->applied;
            close();
        });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

    // What its buttons set before they test the right.
    KeptItems keptItems() override {
        using S = OptionsMenu;
        static const std::vector<ItemBinding> items = carried({
            closeKindItem(member(&S::asked_, &Asked::close)),
            queryModeItem(member(&S::asked_, &Asked::query)),
            text("CAJA-GLOBAL-EXTERNAL", member(&S::asked_, &Asked::cashBox)),
            optionalText("IMPRESORA-PARA-CORTESXZ", member(&S::asked_, &Asked::closePrinter)),
        });
        return keep(*this, items);
    }

private:
    Session& session() { return rt().session(); }

    void opened() {
        Session& s = session();
        fillPrinters();
        const bool tables = request().origin == OptionsCall::Origin::Tables;
        c("btnAnularPedido").enabled = !tables && s.regUsrPar.sw(U::BOTON_ANULAR_PEDIDO) != 1;
        c("btnDividirMesa").enabled = !tables;
        c("btnCambiarMesonero").enabled = !tables;
        c("btnDescuento").enabled = !tables && s.reg07Par.sw(C::DESCUENTO) == 1;
        c("btnProductoMesonero").enabled = s.reg07Par.text(C::CODIGO_220) != kNoProduct;
        c("btnCuentasPorCobrar").enabled = s.regUsrPar.sw(U::NO_CREDITO) != 1;
        c("btnSoloFiscalZ").enabled = s.regUsrPar.sw(U::SOLO_FISCAL_Z) != 1;
        setFocus("btnSalir");
    }

    // The active printers in code order; the cash box's close printer chosen.
    void fillPrinters() {
        Control& list = c("cmbImpresoraCierre");
        list.items.clear();
        printerCodes_.clear();
        Record from(P::def);
        from.setText(P::IMPRESORA, "000");
        const ReadResult r = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& p) {
            if (p.text(P::ESTATUS) == "1") return true;
            list.items.push_back(cp1252ToUtf8(trimRight(p.text(P::NOMBRE))));
            printerCodes_.emplace_back(p.text(P::IMPRESORA));
            return true;
        });
        readFailed(rt(), r.missingAsEmpty());
        list.listIndex = -1;
        const std::string_view closePrinter = session().reg07Par.text(C::IMPRESORA_CIERRE);
        for (size_t i = 0; i < printerCodes_.size(); ++i)
            if (printerCodes_[i] == closePrinter) list.listIndex = int(i);
        list.text = list.listIndex >= 0 ? list.items[size_t(list.listIndex)] : std::string();
    }

    bool rightOrAsk(const Field& right, const char* operation) {
        return rightOrAuthorization(rt(), right, operation);
    }

    void guarded(const GuardedButton& b) {
        b.set(asked_, session());
        const bool granted = rightOrAsk(*b.right, b.operation);
        if (granted) b.open(rt(), request(), asked_);
        if (std::string_view(b.control) == "btnContarDinero") setFocus("btnSalir");
    }

    // A step on the order goes on only while the order screen's hold on its
    // table stands. One that lapsed while the menu waited, and another
    // workstation took the table meanwhile, is told before anything is
    // asked; the menu closes answering so, and changes nothing.
    bool orderStillOurs() {
        TableHold* hold = request().hold;
        if (!hold || tableStillHeld(rt(), request().table.code.view(), hold->lock.get())) return true;
        answer().tableTaken = true;
        close();
        return false;
    }

    void cancel() {
        if (!orderStillOurs()) return;
        if (!rightOrAsk(U::ANULAR_MESA, "ANULAR MESA")) return;
        if (!rt().ask("Desea eliminar pedido?")) return;
        // PEDIDO-ELIMINADO stands from the first line whose tickets went.
        cancelOrder(rt(), request().table, [this] { answer().orderCancelled = true; });
        close();
    }

    // The order's waiter changed: the change screen moves MESONERO-LECTURA,
    // which the menu's answer is.
    void changeWaiter() {
        const OptionsCall::Request& r = request();
        answer().waiterChanged = true;
        const auto a =
            rt().call<WaiterChangeCall>({.origin = r.origin, .table = r.table, .waiter = r.waiter, .area = r.area});
        if (a) answer().area = a->area;
        close();
    }

    void drawer() {
        if (!rightOrAsk(U::ABRIR_CAJA, "ABRIR CAJA")) return;
        openCashBoxDrawer(rt());
    }

    // The cash box's own printer, by its whole code, through the one fiscal
    // routine of the closes.
    void fiscalZ() {
        if (!rt().ask("Esta Seguro de realizar sólo Fiscal Z de la Impresora?")) return;
        const Session& s = session();
        const Record printer = lookUpCashBoxPrinter(rt()).printer;
        if (!fiscalReportCommand(printer, FiscalReport::Z, s.reg07Par, s))
            rt().message("Reporte Z no enviado: la impresora de la caja no es fiscal (" +
                         cp1252ToUtf8(trimRight(printer.text(P::MODELO))) + ")!");
        else if (!sendFiscalReport(rt(), FiscalReport::Z, printer, s.reg07Par))
            rt().message("Reporte Z no enviado: no se pudo iniciar el programa de la impresora fiscal!");
    }

    void report(const PrintedReport& r) {
        const Session& s = session();
        if (std::string_view(r.control) != "btnProductoMesonero") r.run(rt());
        Record printer(P::def);
        const int chosen = c("cmbImpresoraCierre").listIndex;
        bool found = false;
        if (chosen >= 0 && size_t(chosen) < printerCodes_.size()) {
            printer.setText(P::IMPRESORA, printerCodes_[size_t(chosen)]);
            const ReadResult read = readRecord(rt().store(), printer);
            if (readFailed(rt(), read.missingAsEmpty())) return;
            found = read.found();
        }
        if (!found) {
            printer.setText(P::COMANDO, "");
            printer.setText(P::COMANDO_FINAL, "");
        }
        if (std::string_view(r.control) == "btnProductoMesonero") {
            if (s.reg07Par.text(C::CODIGO_220) == kNoProduct) return;
            r.run(rt());
        }
        printReport(rt(), r.file, printer.text(P::COMANDO), printer.text(P::COMANDO_FINAL));
    }

    std::vector<std::string> printerCodes_;
    Asked asked_;
};

} // namespace

std::unique_ptr<Form> makeOptionsMenu() { return std::make_unique<OptionsMenu>(); }

} // namespace ludramek
