// frmOpcionesAdicionales (FRMOPCIONESADICIONALES): the additional-options
// menu of the table screen ("DESDE MESAS") and the order screen (any other
// ORIGEN-OPCIONES). Closes, cash count, expenses, receivables and document
// queries open their screens behind the user's right or a supervisor's
// authorization; three sales reports are written by their report forms and
// printed on the printer chosen in the list; the fiscal Z report goes
// through the close's one fiscal routine; and, for the order on screen, the
// whole order can be cancelled, its waiter changed, the total discount
// applied and the cash drawer opened.
#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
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

namespace ludramek {

namespace C = layout::CAJAS;
namespace P = layout::IMPRESORAS;
namespace U = layout::USUARIOS;

namespace {

// What a guarded button sets first, the right it needs and what it opens.
struct GuardedButton {
    const char* control;
    void (*preset)(Session&);
    const Field* right;
    const char* operation;
    const char* form;
};

const GuardedButton kGuarded[] = {
    {"btnCorteParcial", [](Session& s) { s.tipoCierre = tipo_cierre::kX; }, &U::CIERRE_FISCAL, "CIERRE FISCAL",
     "FRMCIERRECAJA"},
    {"btnCorteTotal", [](Session& s) { s.tipoCierre = tipo_cierre::kZ; }, &U::CIERRE_FISCAL, "CIERRE FISCAL",
     "FRMCIERRECAJA"},
    {"btnContarDinero", nullptr, &U::CONTAR_DINERO, "CONTAR DINERO", "FRMCONTARDINERO"},
    {"btnGastos", nullptr, &U::GASTOS, "GASTOS", "FRMGASTOS"},
    {"btnCuentasPorCobrar", [](Session& s) { s.cajaGlobalExternal = s.regUsrPar.text(U::CAJA); },
     &U::CUENTAS_POR_COBRAR, "CUENTAS POR COBRAR", "FRMCUENTASPORCOBRAR"},
    {"btnAnularDocumento", [](Session& s) { s.tipoConsulta = tipo_consulta::kAnnul; }, &U::ANULAR_DOCUMENTO,
     "ANULAR DOCUMENTO", "FRMCONSULTADOCUMENTOS"},
    {"btnAnularDocumentoHistorico", [](Session& s) { s.tipoConsulta = tipo_consulta::kAnnul; },
     &U::ANULAR_DOCUMENTO, "ANULAR DOCUMENTO", "FRMCONSULTADOCUMENTOSH"},
};

// The reports printed on the chosen printer: what is set before the report
// form runs, the form, and the file it writes.
struct PrintedReport {
    const char* control;
    void (*preset)(Session&);
    const char* form;
    const char* file;
};

const PrintedReport kReports[] = {
    {"btnVentasGrupos",
     [](Session& s) {
         s.origenReporteVProductos = kCierreDeCajaOrigin;
         s.cajaGlobalExternal = s.regUsrPar.text(U::CAJA);
     },
     "FRMREPVENTASPRODUCTOS", "REPORTES\\VPRODUCTOS.TXT"},
    {"btnVentasDocumentos",
     [](Session& s) {
         s.origenReporteVDocumentos = kCierreDeCajaOrigin;
         s.cajaGlobalExternal = s.reg07Par.text(layout::CAJAS::CAJA);
     },
     "FRMREPVENTASDOCUMENTOS", "REPORTES\\VDOCUMENTOS.TXT"},
    {"btnProductoMesonero", [](Session& s) { s.cajaGlobalExternal = s.regUsrPar.text(U::CAJA); },
     "FRMREPVENTASPRODMESON", "REPORTES\\VPRODMESON.TXT"},
};

constexpr std::string_view kNoProduct = "000  ";

// Buttons that Escape closes the menu from.
const char* const kEscapeButtons[] = {"btnCorteParcial", "btnCorteTotal", "btnVentasGrupos", "btnVentasDocumentos",
                                      "btnProductoMesonero", "btnContarDinero", "btnGastos", "btnCuentasPorCobrar",
                                      "btnImprimirDocumento", "btnAnularDocumento", "btnAnularPedido", "btnSalir"};

bool fromTables(const Session& s) { return s.origenOpciones == origen_opciones::kTables; }

class OptionsMenu : public Form {
public:
    OptionsMenu() : Form(optionsMenuDef()) {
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
            rt().session().tipoConsulta = tipo_consulta::kReprint;
            rt().openForm("FRMCONSULTADOCUMENTOS");
        });
        on("btnSoloFiscalZ", Event::Click, [this](EventArgs&) { fiscalZ(); });
        on("btnAnularPedido", Event::Click, [this](EventArgs&) { cancel(); });
        on("btnCambiarMesonero", Event::Click, [this](EventArgs&) {
            rt().session().mesoneroCambiado = kSi;
            rt().openForm("FRMCAMBIARMESONERO");
            close();
        });
        on("btnDividirMesa", Event::Click, [this](EventArgs&) { drawer(); });
        on("btnDescuento", Event::Click, [this](EventArgs&) {
            rt().openForm("FRMDESCUENTOTOTAL");
            close();
        });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

private:
    Session& session() { return rt().session(); }

    void opened() {
        Session& s = session();
        fillPrinters();
        const bool tables = fromTables(s);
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
        if (b.preset) b.preset(session());
        const bool granted = rightOrAsk(*b.right, b.operation);
        if (granted) rt().openForm(b.form);
        if (std::string_view(b.control) == "btnContarDinero") setFocus("btnSalir");
    }

    void cancel() {
        if (!rightOrAsk(U::ANULAR_MESA, "ANULAR MESA")) return;
        if (!rt().ask("Desea eliminar pedido?")) return;
        cancelOrder(rt());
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
        Session& s = session();
        const std::string printer(s.reg07Par.text(C::IMPRESORA));
        s.impresoraParaCortesXZ = std::string_view(printer).substr(1, 2);
        revisaDondeImprime(rt(), printer);
        if (!fiscalReportCommand(s, FiscalReport::Z, s.reg07Par))
            rt().message("Reporte Z no enviado: la impresora de la caja no es fiscal (" +
                         cp1252ToUtf8(trimRight(s.impresoras.text(P::MODELO))) + ")!");
        else if (!sendFiscalReport(rt(), FiscalReport::Z, s.reg07Par))
            rt().message("Reporte Z no enviado: no se pudo iniciar el programa de la impresora fiscal!");
    }

    void report(const PrintedReport& r) {
        Session& s = session();
        if (std::string_view(r.control) != "btnProductoMesonero") {
            r.preset(s);
            rt().openForm(r.form);
        }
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
            r.preset(s);
            rt().openForm(r.form);
        }
        printReport(rt(), r.file, printer.text(P::COMANDO), printer.text(P::COMANDO_FINAL));
    }

    std::vector<std::string> printerCodes_;
};

} // namespace

std::unique_ptr<Form> makeOptionsMenu() { return std::make_unique<OptionsMenu>(); }

} // namespace ludramek
