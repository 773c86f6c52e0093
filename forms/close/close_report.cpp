/*
 * Prints the close report from figures already computed, adding only table type names and the
 * day's user entries read from the store. writeCloseReport creates the file, wraps it in a Writer
 * that places labels and amounts in fixed columns, and sends each section through it in print
 * order. The optional sections depend on switches in the workstation's CAJAS record. A failed read
 * is carried in a flag to the end, where it takes the place of finishing the file. An advance
 * counts the lines moved before a line is written, so 2 leaves one blank line above it.
 */
#include "forms/close/close_report.h"
#include "app/calls/close.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/empresas.h"
#include "data/layouts/gastos.h"
#include "data/layouts/login.h"
#include "data/layouts/tiposmesa.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/report_output.h"
#include "printing/reports/report_file.h"
#include "sales/close_fields.h"

#include <cerrno>
#include <span>

namespace ludramek {

namespace E = layout::EMPRESAS;
namespace C = layout::CAJAS;
namespace TM = layout::TIPOSMESA;
namespace L = layout::LOGIN;
using printing::ReportFile;
using printing::ReportLine;

namespace {

// Seventeen characters, which from column 26 end exactly at column 42, the end of the report line.
constexpr std::string_view kFormatA = "ZZ,ZZZ,ZZZ,ZZ9.99";
constexpr std::string_view kFormatB = "ZZZZ,ZZ9.99";

// Returns exactly `width` characters: cut first, then blanked, then padded. The columns after a
// name rely on this.
std::string printable(std::string_view text, size_t width) {
    return padRight(blankControls(text.substr(0, std::min(text.size(), width))), width);
}

// Keeps a reference to the ReportFile and does not own it, so the file must outlive the Writer;
// creating and finishing it stay with writeCloseReport.
class Writer {
public:
    Writer(ReportFile& file) : file_(file) {}

    void title(std::string_view text, int advancing) { file_.write(ReportLine().put(3, text).text(), advancing); }
    // Label 3-24, the amount 26-42 (a negative one with its "-").
    void amount(std::string_view label, const Decimal& value, int advancing = 1) {
        file_.write(ReportLine().put(3, label.substr(0, 22)).put(26, reportNumber(value, kFormatA)).text(),
                    advancing);
    }
    // The units are printed without a sign, as kFormatB has no place for one: -2.74 appears as
    // 2.74, and the sign is on the amount row above.
    void currency(std::string_view label, const Decimal& value) {
        std::string b = editNumber(value.abs(), kFormatB, DecimalMark::Point);
        file_.write(ReportLine().put(4, label).put(12, b).text(), 1);
    }
    void detail(std::string_view label, const CountAndAmount& d) {
        const std::string count = d.count == 0 ? "   " : editNumber(Decimal::integer(d.count), "ZZZ", DecimalMark::Point);
        file_.write(ReportLine()
                        .put(3, label)
                        .put(22, count)
                        .put(26, reportNumber(d.amount, kFormatA))
                        .text(),
                    1);
    }
    // A name in 3-19, ":" in 20, the amount.
    void named(std::string_view name17, const Decimal& value, int advancing) {
        // Seventeen characters and the colon make 18, within the 22 that amount() keeps of a
        // label, so the colon is never cut off.
        amount(padRight(name17, 17) + ":", value, advancing);
    }
    void raw(const std::string& line, int advancing) { file_.write(line, advancing); }

private:
    ReportFile& file_;
};

// A row of an amount block: the label and the figure, or the currency
// units of the row above it.
struct AmountRow {
    std::string_view label;
    // A pointer to member lets the row tables be constants: each names the figure to print, and
    // amountBlock applies it to the CloseValues it is given.
    Decimal CloseValues::*value;
    bool units = false;
};

// The rows print in this order. A units row has to stay right below its currency, and the last row
// is the one amountBlock sets apart, here the IGTF below the total.
constexpr AmountRow kComputer[] = {
    {"EFECTIVO COMPUTADOR.:", &CloseValues::efectivo},
    {"DEBITOS COMPUTADOR..:", &CloseValues::debitos},
    {"CREDITOS COMPUTADOR.:", &CloseValues::creditos},
    {"BONOS COMPUTADOR....:", &CloseValues::bonos},
    {"TRANSF. COMPUTADOR..:", &CloseValues::cheques},
    {"OTROS COMPUTADOR....:", &CloseValues::otros},
    {"DIVISAS 1 COMPUTADOR:", &CloseValues::divisa1},
    {"Div. 1:", &CloseValues::divisa1Moneda, true},
    {"DIVISAS 2 COMPUTADOR:", &CloseValues::divisa2},
    {"Div. 2:", &CloseValues::divisa2Moneda, true},
    {"PROPINAS COMPUT. (-):", &CloseValues::propinas},
    {"GASTOS COMPUT. (-)..:", &CloseValues::gastos},
    {"TOTAL COMPUTADOR....:", &CloseValues::computador},
    {"IGTF COMPUTADOR.....:", &CloseValues::igtf},
};

constexpr AmountRow kCounted[] = {
    {"EFECTIVO CONTADO....:", &CloseValues::contEfectivo},
    {"DEBITOS CONTADO.....:", &CloseValues::contDebitos},
    {"CREDITOS CONTADO....:", &CloseValues::contCreditos},
    {"BONOS CONTADO.......:", &CloseValues::contBonos},
    {"TRANSF. CONTADO.....:", &CloseValues::contCheques},
    {"OTROS CONTADO.......:", &CloseValues::contOtros},
    {"TOTAL CONTADO.......:", &CloseValues::contTotal},
};

// A difference is the counted money less the computed: 140.00 counted against 156.00 gives -16.00,
// a shortage. Both currencies share one row here.
constexpr AmountRow kDifferences[] = {
    {"EFECTIVO DIFERENCIA.:", &CloseValues::difEfectivo},
    {"DEBITOS DIFERENCIA..:", &CloseValues::difDebitos},
    {"CREDITOS DIFERENCIA.:", &CloseValues::difCreditos},
    {"BONOS DIFERENCIA....:", &CloseValues::difBonos},
    {"TRANSF. DIFERENCIA..:", &CloseValues::difCheques},
    {"OTROS DIFERENCIA....:", &CloseValues::difOtros},
    {"DIVISAS DIFERENCIA..:", &CloseValues::difDivisas},
};

// The block's title, then its rows; the last row advances `lastAdvancing`.
void amountBlock(Writer& w, const CloseValues& v, std::string_view title, int titleAdvancing,
                 std::span<const AmountRow> rows, int lastAdvancing) {
    w.title(title, titleAdvancing);
    // The rows are taken by reference because the last one is recognised by its address; a copy
    // would never match rows.back(). A units row ignores lastAdvancing and moves one line.
    for (const AmountRow& row : rows) {
        if (row.units)
            w.currency(row.label, v.*row.value);
        else
            w.amount(row.label, v.*row.value, &row == &rows.back() ? lastAdvancing : 1);
    }
}

bool tableTypes(Store& store, const CloseValues& v, Writer& w) {
    // Type codes run from 1 to 9 and their sums sit at index 0 to 8. A type whose document count
    // or subtotal is zero prints nothing.
    for (int i = 1; i <= 9; ++i) {
        const TableTypeSums& t = v.tiposMesa[size_t(i - 1)];
        if (t.documentos.isZero() || t.subtotal.isZero()) continue;
        Record type(TM::def);
        type.setNum(TM::CODIGO, i);
        const ReadResult r = readRecord(store, type).missingAsEmpty();
        if (r.failed()) return false;
        std::string name = "???..";
        if (r.found() && type.text(TM::ESTADO) != "*") name = std::string(type.text(TM::NOMBRE));
        // The number of documents is held as a Decimal and prints like an amount, one document as
        // 1.00. "SALON PRINCIPAL RESTAURANTE" is cut to "SALON PRINCIPAL R".
        w.named(printable(name, 17), t.documentos, 2);
        w.amount("SUBTOTAL:", t.subtotal);
        w.amount("IVA.....:", t.iva);
        w.amount("SERVICIO:", t.servicio);
        w.amount("TOTAL...:", t.total);
    }
    return true;
}

void users(const CloseReportInput& in, Writer& w) {
    const CloseValues& v = *in.values;
    w.title(" *** VENTAS POR USUARIOS *** ", 2);
    // Names and sums are matched by index, and the shorter list ends the loop. divisasUsuario has
    // no bound of its own here, so it must be as long as ventasUsuario.
    for (size_t i = 0; i < v.ventasUsuario.size() && i < in.userNames.size(); ++i) {
        if (v.ventasUsuario[i].isZero()) continue;
        w.named(printable(in.userNames[i], 17), v.ventasUsuario[i], 2);
        w.named("   DIVISA", v.divisasUsuario[i], 1);
    }
}

void kitchenCounters(const CloseReportInput& in, Writer& w) {
    w.title(" *** CONSECUTIVO COMANDAS *** ", 2);
    for (size_t k = 0; k < 12; ++k) {
        if (in.kitchenCounters[k] <= 1) continue;
        // The counter stands one above the tickets printed, so 58 gives 57, shown as 57.00. The
        // remainder keeps five digits: 100001 gives 0.00. Index k belongs to printer k + 1.
        const long long tickets = (in.kitchenCounters[k] - 1) % 100000;
        w.named(printable(in.printerNames[k], 17), Decimal(tickets * 100, 2), 1);
    }
}

bool entriesAndExits(Store& store, const CloseReportInput& in, Writer& w) {
    w.title(" *** E/S USUARIOS ESTE DIA *** ", 2);
    // The walk starts at the lowest possible key of the day, and the first record of another date
    // ends it, which depends on LOGIN being read in date order. A missing LOGIN file counts as a
    // day without entries.
    Record from(L::def);
    from.setText(L::FECHA, in.fechaSistema);
    from.setText(L::HORA, "00000000");
    from.setText(L::TIPO, "");
    const ReadResult r = forEach(store, from, 0, StartCond::NotLess, [&](const Record& entry) {
        if (entry.text(L::FECHA) != in.fechaSistema) return false;
        const std::string_view hora = entry.text(L::HORA);
        // HORA "09050000" prints as 09:05, and the type is cut to four characters, "ENTRADA" to
        // "ENTR".
        std::string line = ReportLine()
                               .put(3, printable(entry.text(L::USUARIO), 11))
                               .put(15, hora.substr(0, 2))
                               .put(17, ":")
                               .put(18, hora.substr(2, 2))
                               .put(21, printable(entry.text(L::TIPO), 4))
                               .text();
        w.raw(line, 1);
        return true;
    }).missingAsEmpty();
    return !r.failed();
}

} // namespace

std::string closeReportName(const std::string& numeroCierre) { return "REPORTES\\CI-" + numeroCierre + ".TXT"; }

// `values`, `empresa` and `reg07` are null by default and are used here without a check, so the
// caller must set all three.
FileOutcome writeCloseReport(Store& store, const CloseReportInput& in, OpenedName file) {
    const CloseValues& v = *in.values;
    const Record& emp = *in.empresa;
    const auto heading = printing::ReportHeading::make(emp.text(E::CODIGO), blankControls(emp.text(E::NOMBRE)),
                                                       in.fechaSistema, in.horaActual);
    ReportFile report;
    if (!report.create(std::move(file))) return report.finish();
    Writer w(report);

    w.raw(heading.companyLine(), 1);
    w.raw(printing::ReportHeading::fiscalIdLine(blankControls(emp.text(E::ETIQUETA_RIF)),
                                                blankControls(emp.text(E::RIF))),
          1);
    ReportLine kind;
    kind.put(3, padRight(in.closeKind, 20));
    // closeKind arrives padded to 20 characters, so it is trimmed before the comparison. "CORTE Z"
    // fills columns 3 to 9, and the close number follows from column 11; other kinds print none.
    if (trimRight(in.closeKind) == CloseCall::kindName(CloseCall::Kind::Z)) kind.put(11, in.numeroCierre);
    w.raw(kind.text(), 2);
    w.raw(ReportLine().put(3, "CAJA:").put(9, v.caja).text(), 1);
    w.raw(heading.dateTimeLine(), 2);
    w.raw(printing::reportRule(), 2);
    w.raw(ReportLine().put(3, "CONCEPTO").put(38, "MONTO").text(), 1);
    w.raw(printing::reportRule(), 1);

    amountBlock(w, v, "TOTALES COMPUTADOR", 1, kComputer, 2);
    amountBlock(w, v, "CONTEO DINERO", 3, kCounted, 2);
    amountBlock(w, v, "DIFERENCIAS", 3, kDifferences, 1);

    w.title("DETALLES", 3);
    w.detail("DOC. ANULADOS..:", v.anulados);
    w.detail("DOC. X COBRAR..:", v.porCobrar);
    w.detail("DOC.NO COBRADOS:", v.noCobrados);
    w.detail("MESAS ABIERTAS.:", v.mesasAbiertas);
    w.detail("DOC. CANCELADOS:", v.cancelados);
    w.detail("CXC. COBRADAS..:", v.cxcCobradas);

    w.title("RESUMEN", 3);
    w.amount("SUBTOTAL............:", v.resumenSubtotal);
    w.amount("IVA.................:", v.resumenIva);
    w.amount("SUBTOTAL + IVA......:", v.resumenSubtotalIva);
    // Any value but 0 prints this row, whereas the sections further down ask for exactly 1.
    if (in.reg07->sw(close_fields::cajas::MUESTRA_PORCENTAJE_MESONEROS) != 0)
        w.amount("% MESONEROS.........:", v.resumenMesoneros);
    w.amount("TOTAL ..............:", v.resumenTotal);

    // Only the table types and the entries read the store. Once the first has failed the second is
    // skipped, while the users and the counters still print from memory.
    bool readsOk = true;
    if (in.reg07->sw(close_fields::cajas::CIERRE_VENTAS_TIPO_MESA) == 1) readsOk = tableTypes(store, v, w);
    if (in.reg07->sw(C::CIERRE_VENTAS_USUARIOS) == 1) users(in, w);
    if (in.reg07->sw(C::CIERRE_CONSECUTIVO_COMANDAS) == 1) kitchenCounters(in, w);
    if (readsOk && in.reg07->sw(C::CIERRE_ENTRADAS_SALIDAS) == 1) readsOk = entriesAndExits(store, in, w);
    w.raw(std::string(42, ' '), 10);
    // A record that could not be read leaves no report in place.
    return readsOk ? report.finish() : failedWith(EIO);
}

} // namespace ludramek
