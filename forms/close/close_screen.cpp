/*
 * Runs the close of one cash box, from the choice of box to the printed reports and, for a Z
 * close, the clearing of its sales. Opening fills the box and printer lists and the user tables.
 * Choosing a box keeps its figures in values_ and its fiscal settings in cajaElegida_ and
 * fiscalPrinter_, and executing works from these instead of computing them again. A refusal or a
 * "no" to the first question leaves the screen open; after that question, the way out is ending(),
 * which closes it.
 */
#include "forms/close/close_screen.h"
#include "app/item_builders.h"
#include "app/calls/common.h"
#include "app/calls/reports.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/usuarios.h"
#include "data/paths.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "data/safe_file.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/close/close_report.h"
#include "forms/close/close_screen_def.h"
#include "sales/z_close_request.h"
#include "forms/common/fiscal_report.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/common/report_output.h"
#include "forms/common/used_length.h"
#include "sales/close_fields.h"

#include <filesystem>

namespace ludramek {

namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;
namespace I = layout::IMPRESORAS;
namespace CO = layout::CONSECUTIVOS;
namespace SW = close_fields::cajas;

namespace {

constexpr const char* kNinguna = "<NINGUNA>";
constexpr std::string_view kAmount = "ZZ.ZZZ.ZZZ.ZZ9,99";
// For values that may fall below zero: the last position holds the minus sign, for which kAmount
// has no place.
constexpr std::string_view kSignedAmount = "ZZ.ZZZ.ZZZ.ZZ9,99-";

// A list entry: the name, blanks to position 99, a blank, the code.
std::string listEntry(std::string_view name, std::string_view code) {
    // The name is padded while still in cp1252, where each character is one byte, so accented
    // letters don't shift the code's column. After the conversion to UTF-8 such an entry has more
    // bytes than characters.
    return cp1252ToUtf8(padRight(name, 99)) + " " + std::string(code);
}
// The code after position 100 of a list entry.
std::string entryCode(const std::string& entry, size_t width) {
    // Counts from the end because accented letters make the UTF-8 entry longer in bytes, which
    // moves position 100 but not the tail. With width 2 an entry ending in " 07" gives "07"; an
    // entry shorter than width gives an empty string.
    return entry.size() >= width ? entry.substr(entry.size() - width) : std::string();
}

// The picture yields a fixed width with leading blanks, which are trimmed for the screen: 1300
// under kAmount shows as "1.300,00".
std::string screenNumber(const Decimal& v, std::string_view picture) {
    return std::string(trim(editNumber(v, picture, DecimalMark::Comma)));
}

// A further report of the close: built by its form for the box closed,
// printed on the close's printer.
struct FurtherReport {
    const Field* reg07Switch;      // nullptr: the chosen box's audit switch
    const char* what;              // the message's end
    void (*build)(Runtime&, const std::string& cashBox);
    const char* file;
};

template <const char* kForm>
void boxReport(Runtime& r, const std::string& cashBox) {
    r.call<BoxReportCall>(kForm, {.cashBox = cashBox});
}
// A report form that asks nothing: it writes its file for the day.
template <class C>
void reportOfTheDay(Runtime& r, const std::string&) {
    // The box is ignored; the parameter is there so that the function fits FurtherReport::build.
    r.call<C>();
}
void productSales(Runtime& r, const std::string& cashBox) {
    r.call<ProductSalesCall>({.batch = true, .cashBox = cashBox});
}
void documentSales(Runtime& r, const std::string& cashBox) {
    r.call<DocumentSalesCall>({.batch = true, .cashBox = cashBox});
}
// Named arrays, because a string literal cannot be a template argument and boxReport takes its
// form name as one.
constexpr char kWaiterProducts[] = "FRMREPVENTASPRODSMESONS", kExpenses[] = "FRMREPGASTOS",
               kAudits[] = "FRMREPAUDITORIAS";

// Rows are built and printed in this order, and furtherReports() stops at the first one the
// printer cannot take, so the later ones are then left out. That method also knows the expenses
// row by the address of its switch, so the row has to keep pointing to C::CIERRE_GASTOS.
const FurtherReport kFurtherReports[] = {
    {&C::CIERRE_VENTAS_PRODUCTOS, "Ventas x Productos", productSales, "REPORTES\\VPRODUCTOS.TXT"},
    {&C::CIERRE_VENTAS_DOCUMENTOS, "Ventas por Documentos", documentSales, "REPORTES\\VDOCUMENTOS.TXT"},
    {&C::CIERRE_PRODUCTOS_MESONEROS, "Ventas de Productos x Mesoneros", boxReport<kWaiterProducts>,
     "REPORTES\\VPRODSMESONS.TXT"},
    {&C::CIERRE_VENTAS_MESONEROS, "Ventas Mesoneros", reportOfTheDay<WaiterSalesCall>, "REPORTES\\VMESONEROS.TXT"},
    {&C::CIERRE_GASTOS, "Gastos", boxReport<kExpenses>, "REPORTES\\GASTOS.TXT"},
    {nullptr, "Auditorias", boxReport<kAudits>, "REPORTES\\AUDITORIAS.TXT"},
    {&C::CIERRE_MOVIMIENTOS, "Movimientos de Inventario", reportOfTheDay<InventoryMovementsCall>, "REPORTES\\OPERACIONES.TXT"},
};

} // namespace

// cajaElegida_ gets the CAJAS layout at once, since its fields are read by later steps whether or
// not a box has filled it.
CloseScreen::CloseScreen() : Called(closeScreenDef()), cajaElegida_(C::def) {
    onForm(Event::Opened, [this] { opening(); });
    on("cmbCaja", Event::Click, [this](EventArgs&) { chooseBox(); });
    on("btnAceptar", Event::Click, [this](EventArgs&) { execute(); });
    on("btnSoloReporteX", Event::Click, [this](EventArgs&) { fiscalOnly(true); });
    on("btnSoloReporteZ", Event::Click, [this](EventArgs&) { fiscalOnly(false); });
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
}

// execute() takes the first 7 characters of this for its question, which is exactly "CORTE Z"
// without the blanks.
std::string CloseScreen::kindText() const { return padRight(CloseCall::kindName(request().kind), 20); }

Form::KeptItems CloseScreen::keptItems() {
    // The bindings hold member pointers and no object, so one static table serves each instance;
    // keep() ties it to this one.
    static const std::vector<ItemBinding> items = {
        carried(optionalText("CAJA-GLOBAL-EXTERNAL", &CloseScreen::chosenBox_)),
        carried(optionalText("IMPRESORA-PARA-CORTESXZ", &CloseScreen::fiscalPrinter_)),
        carried(flag("EXISTE-REGISTRO", &CloseScreen::existeRegistro_, "1", "0")),
    };
    return keep(*this, items);
}

void CloseScreen::opening() {
    Runtime& r = rt();
    Session& s = r.session();
    title = cp1252ToUtf8(kindText());
    const std::string fecha(s.fechaSistema.view());
    c("lblFecha").text = showDate(fecha);
    c("lblHora").text = showTime(r.clock().timeHHMMSSCC(), TimeForm::HoursMinutes);

    Control& cajas = c("cmbCaja");
    // Assigning replaces an earlier list. The code "00" of this entry is also what
    // furtherReports() passes on when no box was chosen.
    cajas.items = {listEntry(kNinguna, "00")};
    cajas.listIndex = -1;
    const bool todas = s.regUsrPar.sw(U::TODAS_LAS_CAJAS) != 0;
    const std::string propia(s.reg07Par.text(C::CAJA));
    // The three tables below are read one after another and a failure is told once, after the
    // last, so a fault in the first doesn't keep the others from loading.
    FirstFailure failure;
    // Returning true goes on to the next record, also for one that is left out; returning false,
    // as the user scan does, ends the scan.
    failure.keep(forEach(r.store(), Record(C::def), 0, StartCond::NotLess, [&](const Record& caja) {
        if (caja.sw(C::ESTATUS) == 1) return true;
        // A user without the right to all boxes gets only the box set in reg07Par, besides the
        // "<NINGUNA>" entry.
        if (!todas && caja.text(C::CAJA) != propia) return true;
        cajas.items.push_back(listEntry(caja.text(C::NOMBRE), caja.text(C::CAJA)));
        return true;
    }).missingAsEmpty());

    Control& printers = c("cmbImpresoraCierre");
    printers.items.clear();
    printers.listIndex = -1;
    failure.keep(forEach(r.store(), Record(I::def), 0, StartCond::NotLess, [&](const Record& p) {
        if (p.sw(I::ESTATUS) == 1) return true;
        const long long code = p.num(I::IMPRESORA).toInt();
        // Printer codes start at 1 and the array at 0, so code 12 goes to slot 11. A printer with
        // a code outside 1 to 12 can still be picked in the list, but its name doesn't reach the
        // close report.
        if (code >= 1 && code <= 12) printerNames_[size_t(code - 1)] = std::string(p.text(I::NOMBRE).substr(0, 20));
        printers.items.push_back(listEntry(p.text(I::NOMBRE), p.text(I::IMPRESORA)));
        return true;
    }).missingAsEmpty());

    userKeys_.clear();
    userNames_.clear();
    failure.keep(forEach(r.store(), Record(U::def), 0, StartCond::NotLess, [&](const Record& u) {
        // Tested before adding, so the tables stop at 99 users. Keys and names are added in pairs:
        // the same index means the same user in both, the keys going to the computation and the
        // names to the report.
        if (userKeys_.size() == 99) return false;
        userKeys_.emplace_back(u.text(U::CLAVE));
        userNames_.emplace_back(u.text(U::NOMBRE).substr(0, 28));
        return true;
    }).missingAsEmpty());
    if (failure.failed()) readFailed(r, failure.result);

    // The workstation's switch overrules the user's right. The change is made in the session's own
    // user record, not in a copy, so it isn't undone when this screen closes.
    if (s.reg07Par.sw(SW::MUESTRA_MONTOS_CIERRE) == 0) s.regUsrPar.setNum(U::VE_MONTOS_CIERRE, 0);
    const bool seesAmounts = s.regUsrPar.sw(U::VE_MONTOS_CIERRE) != 0;
    for (const std::string& box : amountBoxes()) c(box).visible = seesAmounts;

    c("btnSoloReporteZ").visible = isZ();
    c("btnSoloReporteX").visible = !isZ();
    // Both wait for a box, since the fiscal printer comes from it; chooseBox() enables the one
    // that fits the kind of close.
    c("btnSoloReporteZ").enabled = c("btnSoloReporteX").enabled = false;
    c("TxtPorcentajeTumbarMesonero").visible = isPercentageClient(s.regEmpPar);
    // Has to come after the visibility set from amountBoxes() above, which would otherwise show
    // boxes again that a blind close hides. The hidden printer list still works: chooseBox()
    // selects in it and execute() reads the selection.
    if (s.regUsrPar.sw(close_fields::CIERRE_A_CIEGAS) == 1) {
        for (const std::string& name : frameControls()) c(name).visible = false;
        c("EtImpresora").visible = c("cmbImpresoraCierre").visible = false;
    }
    setFocus("cmbCaja");
}

void CloseScreen::chooseBox() {
    Runtime& r = rt();
    Session& s = r.session();
    const Control& cajas = c("cmbCaja");
    if (cajas.listIndex < 0) return;
    const std::string caja = entryCode(cajas.items[size_t(cajas.listIndex)], 2);
    chosenBox_ = caja;

    // Gathers the digits and skips other characters: "15%" gives 15 and a blank box gives 0. The
    // box takes 3 characters, so the value stays at 999 or less.
    int percent = 0;
    for (char ch : trim(c("TxtPorcentajeTumbarMesonero").text))
        if (ch >= '0' && ch <= '9') percent = percent * 10 + (ch - '0');
    // Computed into a local first and moved to values_ only on success, so a failed read doesn't
    // leave half-filled figures behind.
    CloseValues v;
    if (readFailed(r, computeCloseValues(r.store(), {caja, &s.reg07Par, &s.regEmpPar, userKeys_, percent}, v)))
        return;
    values_ = std::move(v);
    existeRegistro_ = values_.existeConteo;
    show();

    // The printer for the reports and the fiscal printer of the box (or of
    // the box whose printer serves it).
    Record chosen(C::def);
    chosen.setText(C::CAJA, caja);
    const ReadResult read = readRecord(r.store(), chosen).missingAsEmpty();
    if (readFailed(r, read)) return;
    // A box without a CAJAS record counts as having printer 0, so the search below still has a
    // value to compare with.
    if (!read.found()) chosen.setNum(C::IMPRESORA_CIERRE, 0);
    Control& printers = c("cmbImpresoraCierre");
    // The first printer is the default when none matches the box's code. The loop doesn't stop at
    // a match, so with repeated codes the last one is selected.
    printers.listIndex = printers.items.empty() ? -1 : 0;
    for (size_t i = 0; i < printers.items.size(); ++i)
        if (entryCode(printers.items[i], 3) == chosen.text(C::IMPRESORA_CIERRE)) printers.listIndex = int(i);
    // cajaElegida_ may come back as another box's record, the one whose printer serves this box.
    // For the box being closed use chosenBox_ or values_.caja, not the code in cajaElegida_.
    if (readFailed(r, closeReportsBox(r.store(), chosen, cajaElegida_))) return;
    fiscalPrinter_ = closeReportsPrinter(cajaElegida_);
    c(isZ() ? "btnSoloReporteZ" : "btnSoloReporteX").enabled = true;
}

void CloseScreen::show() {
    const CloseValues& v = values_;
    const auto amount = [&](const char* box, const Decimal& value) { c(box).text = screenNumber(value, kAmount); };
    const auto signedAmount = [&](const char* box, const Decimal& value) {
        c(box).text = screenNumber(value, kSignedAmount);
    };
    const auto detail = [&](const char* count, const char* box, const CountAndAmount& d) {
        // Not trimmed and with zeros in front: a count of 7 shows as "007".
        c(count).text = editNumber(Decimal::integer(d.count), "999");
        amount(box, d.amount);
    };
    const auto difference = [&](const char* box, const Decimal& value) {
        // Only a value below zero turns red; zero is blue like the positive ones.
        c(box).fore = value.isNegative() ? colors::Red : colors::Blue;
        signedAmount(box, value);
    };
    signedAmount("lblEfectivoCaja", v.contEfectivo);
    signedAmount("lblDebitosCaja", v.contDebitos);
    signedAmount("lblCreditosCaja", v.contCreditos);
    signedAmount("lblBonoAlimentacionCaja", v.contBonos);
    signedAmount("lblChequesCaja", v.contCheques);
    signedAmount("lblOtrosCaja", v.contOtros);
    signedAmount("lblDivisasCaja", v.contDivisas);
    signedAmount("lblTotalCaja", v.contTotal);

    signedAmount("lblEfectivo", v.efectivo);
    amount("lblDebitos", v.debitos);
    amount("lblCreditos", v.creditos);
    amount("lblBonoAlimentacion", v.bonos);
    amount("lblCheques", v.cheques);
    amount("lblOtros", v.otros);
    // Box and field numbers don't run in parallel here. The "Div. 1" row shows divisa1Moneda in
    // its narrow box lblDivisas1 and divisa1 in lblDivisas; "Div. 2" does the same with
    // lblDivisas3 and lblDivisas2.
    amount("lblDivisas", v.divisa1);
    amount("lblDivisas1", v.divisa1Moneda);
    amount("lblDivisas2", v.divisa2);
    amount("lblDivisas3", v.divisa2Moneda);
    amount("lblPropinas", v.propinas);
    amount("lblGastos", v.gastos);
    signedAmount("lblIgtf", v.igtf);
    signedAmount("lblTotal", v.computador);

    detail("lblNroAnulados", "lblAnulados", v.anulados);
    detail("lblNroPorCobrar", "lblPorCobrar", v.porCobrar);
    detail("lblNroNoCobrados", "lblNoCobrados", v.noCobrados);
    detail("lblNroCancelados", "lblCancelados", v.cancelados);
    detail("lblNroCxCCobradas", "lblCxCCobradas", v.cxcCobradas);
    detail("lblNroMesasAbiertas", "lblMesasAbiertas", v.mesasAbiertas);
    amount("lblSubtotalResumen", v.resumenSubtotal);
    amount("lblIvaResumen", v.resumenIva);
    amount("lblSubtotalIvaResumen", v.resumenSubtotalIva);
    const Session& s = rt().session();
    // When neither condition holds, the box is left untouched rather than filled with zero.
    if (s.reg07Par.sw(SW::MUESTRA_PORCENTAJE_MESONEROS) != 0 || isPercentageClient(s.regEmpPar))
        amount("lblMesonerosResumen", v.resumenMesoneros);
    amount("lblTotalResumen", v.resumenTotal);

    difference("lblEfectivoDiferencia", v.difEfectivo);
    difference("lblDebitosDiferencia", v.difDebitos);
    difference("lblCreditosDiferencia", v.difCreditos);
    difference("lblBonoAlimentacionDiferencia", v.difBonos);
    difference("lblChequesDiferencia", v.difCheques);
    difference("lblOtrosDiferencia", v.difOtros);
    difference("lblDivisasDiferencia", v.difDivisas);
}

void CloseScreen::execute() {
    Runtime& r = rt();
    Session& s = r.session();
    const std::string fechaCierre = r.clock().dateYYYYMMDD();
    // Judged on the figures of the last chosen box. Both refusals return without ending(), so
    // another box can be tried, and a Z close with nothing to close can still send the printer's
    // own Z.
    switch (closeRefusal(values_, isZ(), s.reg07Par)) {
    case CloseRefusal::NothingToClose:
        r.message("Montos en Cero(0)!");
        if (isZ()) fiscalZStep();
        return;
    case CloseRefusal::PendingDocuments:
        r.message("Mesas Abiertas o Facturas no Cobradas!");
        fiscalZStep();
        return;
    case CloseRefusal::None:
        break;
    }
    const std::string tipo = cp1252ToUtf8(kindText().substr(0, 7));
    if (!r.ask("Está Seguro de Imprimir el " + tipo + " del Sistema?")) return;

    // The close number: read, not held; the Z close checks it again.
    Record counters(CO::def);
    counters.setText(CO::CLAVE, "01");
    const ReadResult read = readRecord(r.store(), counters).missingAsEmpty();
    // From here on each exit passes through ending(): even after a failure the screen closes, and
    // a Z close still offers the fiscal Z.
    if (readFailed(r, read)) return ending(false);
    if (!read.found()) {
        r.message("Tabla consecutivos no existe!", "Ludramek", MsgIcon::Stop);
        return ending(false);
    }
    // The box code becomes a number, "07" giving 7; std::stoi throws on text without digits, so
    // values_.caja has to be numeric by now.
    const std::string numero = closeNumberFor(counters, std::stoi(values_.caja));

    // Filled by position, so the values must follow the order of the struct's members. The first
    // three are pointers to values_ and to session records, which have to stay in place until the
    // report is written.
    CloseReportInput report{&values_, &s.regEmpPar, &s.reg07Par, kindText(), numero,
                            std::string(s.fechaSistema.view()), r.clock().timeHHMMSSCC(), userNames_,
                            printerNames_, {}};
    for (size_t k = 0; k < 12; ++k) report.kitchenCounters[k] = counters.num(CO::CONTADOR_COMANDAS[k]).toInt();
    const std::string reportName = closeReportName(numero);
    // REPORTES\ of the installation, made when missing.
    if (const FileOutcome written =
            writeCloseReport(r.store(), report, openName(r.paths(), reportName, MissingFolders::Make));
        !written) {
        reportNotWritten(r, reportName, written);
        return ending(false);
    }

    const Control& printers = c("cmbImpresoraCierre");
    // With no printer selected the code is "000".
    const std::string printer =
        printers.listIndex < 0 ? "000" : entryCode(printers.items[size_t(printers.listIndex)], 3);
    const PrinterLookup looked = lookUpPrinter(r.store(), printer);
    if (readFailed(r, looked.read.missingAsEmpty())) return ending(false);
    // Evaluated left to right: the further reports start only once the close report went to a
    // usable printer. If either part returns false, neither the fiscal X nor the data steps of a Z
    // take place.
    if (!print(reportName, looked.printer) || !furtherReports(looked.printer)) return ending(false);

    if (!isZ()) {
        sendFiscal(true);
        return ending(false);
    }
    // The reports are already printed at this point; a "no" only keeps the sales from being
    // cleared.
    if (!r.ask("Desea Borrar Ventas e Inicializar la Caja?")) return ending(false);
    ZCloseRequest req;
    req.caja = values_.caja;
    req.numeroCierre = numero;
    req.fechaCierre = fechaCierre;
    req.fechaSistema = std::string(s.fechaSistema.view());
    req.horaCierre = r.clock().timeHHMMSSCC();
    req.usuario = std::string(s.regUsrPar.text(U::NOMBRE));
    setZCloseSwitches(req, s.reg07Par, cajaElegida_);
    // Points into values_, to the list gathered when the box was chosen, so values_ must not
    // change until runZClose() returns.
    req.movable = &values_.movable;
    const ZCloseResult done = runZClose(r.store(), req);
    if (!done.done) r.message(done.message, "Ludramek", MsgIcon::Stop);
    ending(done.done);
}

bool CloseScreen::print(const std::string& windowsFile, const Record& p) {
    printReport(rt(), windowsFile, p.text(I::COMANDO), p.text(I::COMANDO_FINAL));
    // True means that the printer has a command, not that the printing succeeded.
    return tamanoComando(p.text(I::COMANDO)) != 0;
}

bool CloseScreen::furtherReports(const Record& printer) {
    Runtime& r = rt();
    Session& s = r.session();
    for (const FurtherReport& f : kFurtherReports) {
        const bool on = f.reg07Switch ? s.reg07Par.sw(*f.reg07Switch) == 1
                                      : cajaElegida_.sw(C::CIERRE_AUDITORIAS) == 1;
        // Expenses are left out when the box has none, even with their switch on.
        if (!on || (f.reg07Switch == &C::CIERRE_GASTOS && values_.gastos.isZero())) continue;
        r.message(std::string("Espere Finalizar Reporte y Presione Aceptar para Imprimir ") + f.what + "!");
        // The form writes the file anew; one it leaves unwritten (and says
        // so) is not printed.
        if (const FileOutcome removed = removeInstallationFile(r.paths(), f.file); !removed) {
            r.message("No se pudo borrar el reporte " + fileAndCause(f.file, removed) + "!", "Ludramek",
                      MsgIcon::Exclamation);
            // A file that can't be deleted would pass the existence test below and be printed as
            // today's, so this report is given up and the next one follows.
            continue;
        }
        f.build(r, chosenBox_.get().value_or("00"));
        const auto path = r.paths().resolve(f.file);
        if (!path || !std::filesystem::exists(*path)) continue;
        // Only a printer without a command gives false, and it would fail for the remaining
        // reports too.
        if (!print(f.file, printer)) return false;
    }
    return true;
}

void CloseScreen::sendFiscal(bool x) {
    const PrinterLookup printer = lookUpClosePrinter(rt(), fiscalPrinter_.get().value_or("00"));
    // Without a printer record nothing is sent, and the caller carries on as after a sent report.
    if (!printer.found()) return;
    sendFiscalReport(rt(), x ? FiscalReport::X : FiscalReport::Z, printer.printer, cajaElegida_);
}

void CloseScreen::fiscalZStep() {
    if (rt().ask("Está Seguro de realizar el CORTE Z de la Impresora?")) sendFiscal(false);
}

// Doesn't go through ending(), so the screen stays open and the close itself can still follow.
void CloseScreen::fiscalOnly(bool x) {
    if (rt().ask(std::string("Esta Seguro de realizar sólo Fiscal ") + (x ? "X" : "Z") + " de la Impresora?"))
        sendFiscal(x);
}

void CloseScreen::ending(bool initialized) {
    if (initialized) rt().message("Ventas Borradas y Caja Inicializada con Exito!");
    // The printer's own Z after a close that stands tells a fault with it.
    if (initialized) rt().keep("Las ventas quedaron borradas y la caja inicializada.");
    // Runs for a Z close whether or not the sales were cleared; an X close has sent its fiscal
    // report before coming here.
    if (isZ()) fiscalZStep();
    close();
}

} // namespace ludramek
