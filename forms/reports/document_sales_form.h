// frmRepVentasDocumentos: the sales-by-document report. Opened by the close
// and the options menu for its batch run (the workstation's box, open box,
// paid documents; the caller prints the file); otherwise a selection screen
// with the cash box, the source (open box, closes, dates), the document kind,
// the printer, and preview and print, each of which builds the file anew.
#pragma once
#include "app/calls/reports.h"
#include "app/form.h"
#include "forms/reports/document_sales_report.h"
#include "forms/common/report_lists.h"

namespace ludramek {

class DocumentSalesForm : public Called<DocumentSalesCall> {
public:
    DocumentSalesForm();
    static FormDef definition();

private:
    void opening();
    void showSource(int option);
    DocumentSalesCriteria criteria();
    bool build();
    void preview();
    void print();

    CashBoxList boxes_;
    PrinterList printers_;
    int origin_ = DocumentSalesCriteria::OpenBox;
    int kind_ = DocumentSalesCriteria::Paid;
};

} // namespace ludramek
