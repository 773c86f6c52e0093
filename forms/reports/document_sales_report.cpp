/*
 * Lists the documents of one cash box and adds them up while it reads. Builder::run picks the
 * file, the index and the range from the source asked for, and hands the records of the box to
 * consider(), which filters by status, writes the line and adds to the four sums. The heading
 * waits for the first document accepted and the totals follow when there was one, both steered by
 * listed_, so a selection of nothing writes no text. The report file is created first and finished
 * last.
 */
#include "forms/reports/document_sales_report.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/historico_t.h"
#include "data/record_read.h"
#include "forms/common/report_output.h"
#include "forms/common/report_rules.h"

namespace ludramek {

namespace F = layout::FACTURAS_T;
namespace E = layout::EMPRESAS;
using printing::ReportLine;

namespace {

constexpr std::string_view kAmount = "ZZZ,ZZZ,ZZZ,ZZ9.99";

// The status a document of each kind has; nullopt for every status.
std::optional<char> statusOf(int kind) {
    switch (kind) {
    case DocumentSalesCriteria::Paid: return 'C';
    case DocumentSalesCriteria::OnAccount: return 'P';
    case DocumentSalesCriteria::Void: return 'A';
    case DocumentSalesCriteria::Unpaid: return ' ';
    default: return std::nullopt;
    }
}

// Indexed by kind, which starts at 1, so entry 0 is a filler. CANCELADOS stands over status C, the
// paid documents, and ANULADOS over the void ones.
constexpr const char* kKindTitles[] = {"", "DOCUMENTOS CANCELADOS", "DOCUMENTOS POR COBRAR", "DOCUMENTOS ANULADOS",
                                       "DOCUMENTOS PENDIENTES", "TODAS LOS DOCUMENTOS"};

class Builder {
public:
    Builder(Runtime& rt, const DocumentSalesCriteria& c) : rt_(rt), c_(c), heading_(reportHeading(rt)) {}

    bool run() {
        if (!createReport(rt_, file_, kDocumentSalesReportFile)) return false;
        Store& store = rt_.store();
        // The history records are read with the field names of F as well, so both layouts must
        // agree on the fields used here.
        Record from(c_.origin == DocumentSalesCriteria::OpenBox ? F::def : layout::HISTORICO_T::def);
        ReadResult walked;
        switch (c_.origin) {
        case DocumentSalesCriteria::ByCloses:
            from.setNum(F::NUMERO_CIERRE, Decimal::integer(c_.cierreDesde));
            // The index runs by close number, so the first one above cierreHasta ends the walk:
            // for 11 to 12, a document of close 13 stops it.
            walked = forEach(store, from, 6, StartCond::NotLess, [&](const Record& r) {
                if (r.num(F::NUMERO_CIERRE) > Decimal::integer(c_.cierreHasta)) return false;
                if (sameBox(r)) consider(r);
                return true;
            });
            break;
        case DocumentSalesCriteria::ByDates:
            // A date that is not one lists nothing.
            if (c_.fechaDesde.size() != 8 || c_.fechaHasta.size() != 8) break;
            from.setText(F::FECHA, c_.fechaDesde);
            // The lowest document number, so that the walk starts ahead of the first document of
            // fechaDesde.
            from.setText(F::DOCUMENTO_2, "0000000000");
            walked = forEach(store, from, 1, StartCond::NotLess, [&](const Record& r) {
                // A document of another box is passed over before its date is looked at; it takes
                // one of the chosen box past fechaHasta to end the walk. YYYYMMDD text compares in
                // date order.
                if (!sameBox(r)) return true;
                if (r.text(F::FECHA) > std::string_view(c_.fechaHasta)) return false;
                consider(r);
                return true;
            });
            break;
        default:
            from.setText(F::DOCUMENTO, "0000000000");
            walked = forEach(store, from, 0, StartCond::NotLess, [&](const Record& r) {
                if (sameBox(r)) consider(r);
                return true;
            });
        }
        (void)walked;   // a file not there lists nothing
        if (listed_) totals();
        return finishReport(rt_, file_, kDocumentSalesReportFile);
    }

private:
    // The box is part of the document number: 0200000001 belongs to box 02.
    bool sameBox(const Record& r) const { return sameCashBox(r.text(F::DOCUMENTO), c_.caja); }

    void consider(const Record& r) {
        const auto status = statusOf(c_.kind);
        // A removed document is dropped for all kinds, even when statusOf gives no status to
        // compare.
        if (removedDocument(r.text(F::ESTADO)[0]) || (status && r.text(F::ESTADO)[0] != *status)) return;
        if (!listed_) heading();
        listed_ = true;
        const std::string_view doc = r.text(F::DOCUMENTO);
        // The two box digits are left out, since the heading names the box: 0100000001 prints as
        // 00000001.
        file_.write(ReportLine()
                        .put(3, showDate(r.text(F::FECHA)))
                        .put(14, doc.substr(2, 8))
                        .put(23, reportNumber(r.num(F::TOTAL), kAmount)),
                    1);
        // The sums take in just the documents printed. Paid documents of 100.00, 16.00, 10.00 and
        // of 1234567.89, 197530.86, 0.00 give 1234667.89 + 197546.86 + 10.00 = 1432224.75, the
        // total.
        subtotal_ = add13(subtotal_, r.num(F::SUBTOTAL));
        iva_ = add13(iva_, r.num(F::MONTO_IVA));
        service_ = add13(service_, r.num(F::MONTO_PORCENTAJE));
        total_ = add13(total_, r.num(F::TOTAL));
    }

    void heading() {
        const Session& s = rt_.session();
        file_.write(heading_.companyLine(), 1);
        file_.write(printing::ReportHeading::fiscalIdLine(s.regEmpPar.text(E::ETIQUETA_RIF), s.regEmpPar.text(E::RIF)), 1);
        file_.write(ReportLine().put(3, "** Ventas por Docum. de Caja:").put(32, c_.caja).put(37, "**"), 2);
        file_.write(heading_.dateTimeLine(), 2);
        switch (c_.origin) {
        case DocumentSalesCriteria::OpenBox: file_.write(ReportLine().put(3, "Caja Abierta"), 2); break;
        case DocumentSalesCriteria::ByCloses:
            file_.write(ReportLine().put(3, "Desde:").put(10, eightDigits(c_.cierreDesde)).put(20, " al ")
                            .put(24, eightDigits(c_.cierreHasta)),
                        2);
            break;
        case DocumentSalesCriteria::ByDates:
            file_.write(ReportLine().put(3, "Desde:").put(10, first(c_.fechaDesdeTexto, 10)).put(20, " al ")
                            .put(24, first(c_.fechaHastaTexto, 10)),
                        2);
            break;
        default: break;
        }
        // Keeps the index inside kKindTitles; a number out of range gets the title of kind 5, in
        // step with statusOf, which then filters by no status.
        const int kind = c_.kind >= 1 && c_.kind <= 5 ? c_.kind : 5;
        file_.write(ReportLine().put(3, kKindTitles[kind]), 2);
        file_.write(shortRule(), 2);
        file_.write(ReportLine().put(3, "Fecha       Documento            Monto"), 1);
        file_.write(shortRule(), 1);
    }

    void totals() {
        file_.write(shortRule(), 1);
        // \xA2 is ó in the DOS code pages 437 and 850.
        file_.write(ReportLine().put(3, "Total Facturaci\xA2n:").put(23, reportNumber(total_, kAmount)), 1);
        file_.write("", 2);
        file_.write(ReportLine().put(3, "---------- DETALLES ------------------"), 1);
        file_.write(ReportLine().put(3, "Subtotal..:").put(23, reportNumber(subtotal_, kAmount)), 1);
        file_.write(ReportLine().put(3, "IVA.......:").put(23, reportNumber(iva_, kAmount)), 1);
        file_.write(ReportLine().put(3, "En Porcentaje:").put(23, reportNumber(service_, kAmount)), 1);
        file_.write(ReportLine().put(3, "Total General:").put(23, reportNumber(total_, kAmount)), 1);
        file_.write("", 10);
    }

    Runtime& rt_;
    // Held by reference, so the criteria must outlive the Builder.
    const DocumentSalesCriteria& c_;
    printing::ReportHeading heading_;
    printing::ReportFile file_;
    bool listed_ = false;
    Decimal subtotal_, iva_, service_, total_;
};

} // namespace

DocumentSalesCriteria DocumentSalesCriteria::batch(Runtime& rt, std::string_view cashBox) {
    // The box its caller names: the box being closed, or the workstation's
    // own from the options menu; the workstation's when none is named ("00").
    DocumentSalesCriteria c;
    // Blanks and an empty string both give npos, so either counts as no box named. Source and kind
    // keep their defaults, open box and paid.
    const bool named = cashBox.find_first_not_of(' ') != std::string_view::npos && cashBox != "00";
    c.caja = named ? std::string(cashBox) : std::string(rt.session().reg07Par.text(layout::CAJAS::CAJA));
    return c;
}

bool buildDocumentSalesReport(Runtime& rt, const DocumentSalesCriteria& criteria) {
    return Builder(rt, criteria).run();
}

} // namespace ludramek
