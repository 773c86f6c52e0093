// The sales-by-document report, REPORTES\VDOCUMENTOS.TXT: the documents of
// one cash box, from the open box (FACTURAS-T) or from history (HISTORICO-T,
// by closes or by dates), of one status or all, one line each, then the
// total and its breakdown into subtotal, VAT and service charge. A run that
// selects no document leaves the file empty.
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;

struct DocumentSalesCriteria {
    enum Origin { OpenBox = 1, ByCloses = 2, ByDates = 3 };
    // 1 paid "C", 2 on account "P", 3 void "A", 4 unpaid " ", 5 every status (a removed "*" is no document)
    enum Kind { Paid = 1, OnAccount = 2, Void = 3, Unpaid = 4, All = 5 };
    int origin = OpenBox;
    int kind = Paid;
    std::string caja = "01";          // the two digits of the cash box
    std::string fechaDesde, fechaHasta;            // YYYYMMDD (by dates)
    std::string fechaDesdeTexto, fechaHastaTexto;  // as the screen shows them
    long cierreDesde = 0, cierreHasta = 0;         // by closes

    // What the close and the options menu ask for: the box `cashBox` (the
    // box being closed, or the workstation's own; "00" or blanks: the
    // workstation's), the open box, the paid documents.
    static DocumentSalesCriteria batch(Runtime& rt, std::string_view cashBox);
};

inline constexpr const char* kDocumentSalesReportFile = "REPORTES\\VDOCUMENTOS.TXT";

// Writes the report; false when the file could not be written.
bool buildDocumentSalesReport(Runtime& rt, const DocumentSalesCriteria& criteria);

} // namespace ludramek
