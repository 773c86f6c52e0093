/*
 * Builds one form that serves two document queries, over the open period's files or the history's,
 * depending on the DocumentFiles handed to its constructor. queryDef lays out the controls, and
 * the handlers reach them by name afterwards. Opening the form sets the cash box and fills the
 * list; picking another box or pressing Mostrar fills it again. Selecting a row loads that
 * document's lines, totals and customer. Annulling, reprinting and continuing start from the
 * selected row, while the customer dialog works on the document chosen last. A document number is
 * the cash box code followed by the row's serial, so the box has to match the rows listed.
 */
#include "forms/queries/document_query_screen.h"
#include "app/picture_path.h"
#include "app/calls/customers.h"
#include "app/calls/fiscal.h"
#include "app/calls/call_items.h"
#include "app/calls/queries.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/queries/annulment.h"
#include "forms/queries/document_files.h"
#include "forms/queries/document_detail.h"
#include "forms/queries/document_list.h"
#include "sales/customer_store.h"
#include "forms/common/generate_invoice.h"
#include "forms/common/report_screen.h"
#include "data/layouts/clientes.h"
#include "data/layouts/facturas_t.h"
#include "forms/queries/reprint.h"

namespace ludramek {

namespace C = layout::CAJAS;

namespace {

int px(int pixels) { return pixels * kTwipsPerPixel; }

// The two variants differ in form name, title, the mask of the larger amounts and the DIVISA 2
// column. Control names are the same in both, because DocumentQuery binds its handlers by those
// names; renaming a control here means renaming it there too.
FormDef queryDef(const DocumentFiles& files) {
    FormDef d;
    d.name = files.history ? "frmConsultaDocumentosH" : "frmConsultaDocumentos";
    d.title = files.history ? "Consulta de Documentos Históricos" : "Consulta de Documentos Caja Abierta";
    d.width = px(790);
    d.height = px(455);
    // The documents across the top, the filter, cash box and customer under
    // them on the left, the document's lines and totals on the right.
    const std::string amount = files.history ? "ZZZ.ZZZ.ZZ9,99" : "ZZZ.ZZZ.ZZZ.ZZ9,99";
    // Column order matters beyond the looks: listedDocument() reads the serial back from column 1,
    // and list() fits each row to the number of columns defined here, which is 10 for the history
    // and 11 for the open period.
    d.controls.push_back({.name = "ListViewDocumentos", .kind = ControlKind::ListView, .left = 0, .top = 0,
                          .width = px(790), .height = px(176), .back = colors::White, .tabIndex = 0,
                          .columns = {{"DOC.", px(70), Align::Left, "99999999"},
                                      {"FECHA", px(80), Align::Left, "99/99/9999"},
                                      {"MESA", px(55)},
                                      {"MESONERO", px(60), Align::Center, "999"},
                                      {"MONTO", px(100), Align::Center, amount},
                                      {"ST", px(30), Align::Left, "X"},
                                      {"FISCAL", px(80)},
                                      {"TIPO CANC.", px(120)},
                                      {"HORA", px(50), Align::Left, "99:99"},
                                      {"DIVISA 1", px(100), Align::Center, "ZZZ.ZZZ.ZZ9,99"}}});
    // The second currency's column is the open period's only.
    if (!files.history)
        d.controls.back().columns.push_back({"DIVISA 2", px(100), Align::Center, "ZZZ.ZZZ.ZZ9,99"});
    // One filter line: a label and its text box at the same height. Positions are in pixels and go
    // through px() when the controls are made.
    struct Box {
        const char* label;
        const char* name;
        const char* caption;
        int top;
        int maxLength;
        const char* tip;
    };
    const Box boxes[] = {{"CmStatic5", "txtFecha", "Fecha:", 198, 10, "Introduzca la fecha (dd/mm/aaaa)"},
                         {"CmStatic6", "txtMesa", "Mesa:", 223, 30, "Introduzca la Mesa"},
                         {"CmStatic7", "txtMesonero", "Mesonero:", 248, 30, "Introduzca el Mesonero"}};
    // The document list already holds tab position 0. The filter boxes take 1 to 3, the cash box
    // combo 4, the date button 5, and the command buttons go on from 6, so inserting a control
    // that uses tab++ shifts those made after it.
    int tab = 1;
    for (const Box& b : boxes) {
        d.controls.push_back({.name = b.label, .kind = ControlKind::Label, .left = px(10), .top = px(b.top),
                              .width = px(68), .height = px(22), .caption = b.caption});
        d.controls.push_back({.name = b.name, .kind = ControlKind::TextBox, .left = px(80), .top = px(b.top),
                              .width = px(84), .height = px(22), .tooltip = b.tip, .back = colors::White,
                              .tabIndex = tab++, .maxLength = b.maxLength, .upperCase = true});
    }
    d.controls.push_back({.name = "lblCaja", .kind = ControlKind::Label, .left = px(222), .top = px(190),
                          .width = px(50), .height = px(24), .caption = "CAJA:"});
    d.controls.push_back({.name = "cmbCaja", .kind = ControlKind::Combo, .left = px(274), .top = px(190),
                          .width = px(120), .height = px(24), .tooltip = "Seleccione la caja", .back = colors::White,
                          .tabIndex = tab++, .readOnly = true});
    d.controls.push_back({.name = "CmFrame1", .kind = ControlKind::Frame, .left = px(6), .top = px(180),
                          .width = px(210), .height = px(96), .caption = "Filtrar"});
    d.controls.push_back({.name = "btnFecha", .kind = ControlKind::Button, .left = px(168), .top = px(196),
                          .width = px(40), .height = px(30), .tooltip = "Presione para buscar fecha",
                          .tabIndex = tab++});
    d.controls.push_back({.name = "ListViewRenglones", .kind = ControlKind::ListView, .left = px(400),
                          .top = px(180), .width = px(390), .height = px(120), .back = colors::White,
                          .columns = {{"RG", px(30), Align::Left, "999"},
                                      {"CANT", px(60), Align::Left, "ZZ.ZZ9,999"},
                                      {"DESCRIPCION", px(170)},
                                      {"SUBTOTAL", px(100), Align::Center, "ZZZ.ZZZ.ZZ9,99"}}});
    // The document's totals and customer.
    struct Shown {
        // One label with its read-only box. Both share top and height, so only the left edge and
        // the width are given twice.
        const char* label;
        const char* caption;
        int labelLeft, labelWidth;
        const char* box;
        int left, top, width, height;
    };
    const Shown shown[] = {
        {"CmStatic1", "Subtotal:", 400, 84, "lblSubtotal", 486, 306, 110, 25},
        {"CmStatic2", "Iva:", 602, 66, "lblIva", 670, 306, 120, 25},
        {"CmStatic3", "Porcentaje:", 400, 84, "lblPorcentaje", 486, 334, 110, 25},
        {"CmStatic4", "Total:", 602, 66, "lblTotal", 670, 334, 120, 25},
        {"CmStatic8", "Rif, Cédula:", 6, 84, "lblRif", 92, 290, 140, 22},
        {"CmStatic9", "Nombre:", 6, 84, "lblNombre", 92, 314, 302, 22},
        {"CmStatic10", "Dirección:", 6, 84, "lblDireccion", 92, 338, 302, 22},
    };
    for (const Shown& b : shown) {
        d.controls.push_back({.name = b.label, .kind = ControlKind::Label, .left = px(b.labelLeft),
                              .top = px(b.top), .width = px(b.labelWidth), .height = px(b.height),
                              .caption = b.caption});
        d.controls.push_back({.name = b.box, .kind = ControlKind::TextBox, .left = px(b.left), .top = px(b.top),
                              .width = px(b.width), .height = px(b.height), .back = colors::White,
                              .readOnly = true});
    }
    struct Button {
        const char* name;
        const char* caption;
        int left;
        const char* tip;
    };
    // Array order sets the tab order, not the position on screen: Mostrar, Anular, Imprimir,
    // Continuar and Datos del Cliente get 6 to 10, although Imprimir stands to the left of Anular.
    const Button buttons[] = {{"btnMostrar", "&Mostrar", 14, "Presione para mostrar los documentos"},
                              {"btnAnular", "&Anular", 236, "Presione para Anular Documento"},
                              {"btnImprimir", "&Imprimir", 125, "Presione para imprimir documento"},
                              {"btnContinuar", "&Continuar", 346, "Presione para Continuar"},
                              {"btnDatosCliente", "&Datos del Cliente", 456, "Presione para datos del cliente"},
                              {"btnSalir", "&Salir", 681, "Presione para salir sin seleccionar producto"}};
    // Salir gets -1 and uses up no number. The name is turned into a std::string so that ==
    // compares the text and not two pointers.
    for (const Button& b : buttons)
        d.controls.push_back({.name = b.name, .kind = ControlKind::Button, .left = px(b.left), .top = px(389),
                              .width = px(100), .height = px(40), .caption = b.caption, .tooltip = b.tip,
                              .tabIndex = std::string(b.name) == "btnSalir" ? -1 : tab++});
    return d;
}

// The table the query's caller works on, as the printing and customer
// screens it calls take it.
TableInUse tableInUse(const Record& mesas) { return {.code = mesas.text(layout::MESAS::CODIGO), .table = mesas}; }

// Holds the state the handlers share: the cash box being listed, the document chosen last, the
// sort column and the boxes offered in the combo. Both variants run the same handlers, which look
// at files_.history where they have to differ.
class DocumentQuery : public Called<DocumentQueryCall> {
public:
    // The form keeps a reference to `files` and no copy, so the object passed in has to outlive
    // the form.
    explicit DocumentQuery(const DocumentFiles& files) : Called(queryDef(files)), files_(files) {
        onForm(Event::Opened, [this] { opened(); });
        on("btnMostrar", Event::Click, [this](EventArgs&) { list(); });
        on("btnAnular", Event::Click, [this](EventArgs&) { annul(); });
        on("btnImprimir", Event::Click, [this](EventArgs&) { reprint(); });
        // The product is blanked before close(), so the kept item already has its final value when
        // the form goes away.
        on("btnSalir", Event::Click, [this](EventArgs&) {
            lookedUpProduct_ = "";
            close();
        });
        on("cmbCaja", Event::Click, [this](EventArgs&) { boxChosen(); });
        on("ListViewDocumentos", Event::Selection, [this](EventArgs&) { documentChosen(); });
        on("btnDatosCliente", Event::Click, [this](EventArgs&) { customer(); });
        on("btnContinuar", Event::Click, [this](EventArgs&) { continueDocument(); });
        on("btnFecha", Event::Click, [this](EventArgs&) { pickReportDate(*this, "txtFecha"); });
        // Escape closes the screen, writing nothing, from the filter boxes
        // and these controls; on the customer button and the lines list it
        // does nothing.
        bindReportScreenKeys(*this, {{"txtFecha", "txtMesa"}, {"txtMesa", "txtMesonero"}, {"txtMesonero", "btnMostrar"}},
                             {"btnMostrar", "btnAnular", "btnImprimir", "btnContinuar", "btnSalir", "btnFecha", "cmbCaja",
                              "ListViewDocumentos"});
        // The column is remembered as well as sorted by, because list() rebuilds the rows and has
        // to put them in the same column's order again.
        on("ListViewDocumentos", Event::HeaderClick, [this](EventArgs& a) {
            Control& l = c("ListViewDocumentos");
            sortRows(l, a.column);
            sortColumn_ = a.column;
        });
    }

    // What the screen moves as it works, over what the items held as it
    // opened: the look-up's product, blanked when the screen is left by
    // Salir; what the query does, a reprint once one is asked for; the kind
    // of document a reprint hands its printing form, once the document is
    // known.
    KeptItems keptItems() override {
        using S = DocumentQuery;
        // Built once and shared by all instances of the form. That works because the bindings name
        // members of the class and not of one object; keep() is given the object itself.
        static const std::vector<ItemBinding> items = carried({
            text("PRODUCTO-TRAIDO", &S::lookedUpProduct_),
            queryModeItem(&S::mode_),
            text("TIPO-FACTURA", &S::documentKind_),
        });
        return keep(*this, items);
    }

private:
    // Sets up what depends on the user and the caller, then lists. caja_ has to be set before
    // list(), which reads the documents of that box.
    void opened() {
        Session& s = rt().session();
        // Without this switch the combo stays hidden, so boxChosen() has nothing to react to and
        // the screen remains on the session's own cash box.
        const bool allBoxes = s.regUsrPar.sw(layout::USUARIOS::TODAS_LAS_CAJAS) != 0;
        c("lblCaja").visible = c("cmbCaja").visible = allBoxes;
        // The purpose the options menu opened the screen for.
        c("btnImprimir").visible = request().mode != DocumentQueryCall::Mode::Annul;
        // Each button is hidden only by the opposite purpose, so Mode::Both leaves the two of them
        // visible.
        c("btnAnular").visible = request().mode != DocumentQueryCall::Mode::Reprint;
        const std::pair<const char*, const char*> pictures[] = {
            {"btnImprimir", "IMPRESOR.BMP"}, {"btnContinuar", "IMPRESOR.BMP"}, {"btnSalir", "SALIRP.BMP"},
            {"btnMostrar", "BUSCAR.BMP"},    {"btnFecha", "CALENDAR.BMP"},     {"btnAnular", "ELIMINAR.BMP"}};
        for (const auto& [button, file] : pictures) c(button).picture = campoPicture(rt(), file);
        title = "CONSULTA DOCUMENTOS, CAJA: " + std::string(s.reg07Par.text(C::CAJA));
        // The walk begins at box 00 and takes the records in order from there.
        Record from(C::def);
        from.setText(C::CAJA, "00");
        boxes_.clear();
        const ReadResult read = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& box) {
            // Returning true goes on with the next record, so a box with this status is left out
            // of the combo without ending the walk.
            if (box.sw(C::ESTATUS) == 1) return true;
            c("cmbCaja").items.push_back(std::string(trimRight(box.text(C::NOMBRE))));
            // Pushed together with the combo's item: boxChosen() uses the combo's index directly
            // in boxes_, so the two must stay in step. A box skipped above is missing from both.
            boxes_.push_back(box);
            return true;
        });
        readFailed(rt(), read.missingAsEmpty());
        caja_ = std::string(s.reg07Par.text(C::CAJA));
        list();
    }

    // The index is checked at both ends: it is negative when nothing is picked, and it must have a
    // record behind it in boxes_. In either case the present listing stays.
    void boxChosen() {
        const int i = c("cmbCaja").listIndex;
        if (i < 0 || size_t(i) >= boxes_.size()) return;
        caja_ = std::string(boxes_[size_t(i)].text(C::CAJA));
        list();
    }

    // Reads the documents of caja_ again with whatever the filter boxes hold now. It runs on
    // opening, after a change of box, on Mostrar and after an annulment.
    void list() {
        Control& l = c("ListViewDocumentos");
        // Cleared before the read, so that a read that fails leaves an empty list and not rows of
        // the previous box or filter, which listedDocument() would join to the new caja_.
        l.clearRows();
        const DocumentFilter filter{c("txtFecha").text, c("txtMesa").text, c("txtMesonero").text};
        std::vector<DocumentRow> rows;
        const ReadResult read = listDocuments(rt().store(), files_, caja_, filter,
                                              rt().session().regEmpPar.num(layout::EMPRESAS::AJUSTE_REFERENCIAL), rows);
        if (readFailed(rt(), read.missingAsEmpty())) return;
        for (auto& r : rows) {
            // The same reader serves both variants, so the row is cut or padded to the columns
            // this list has. In the history, which has 10, an eleventh cell would be dropped.
            r.resize(l.def().columns.size());
            l.addRow(std::move(r));
        }
        // Columns count from 1, so 0 means that no header has been clicked yet and the rows stay
        // in the order they were read.
        if (sortColumn_ > 0) sortRows(l, sortColumn_);
        setFocus("ListViewDocumentos");
    }

    // The cash box's record into `box` (nullopt when it is missing); false
    // after telling a read that failed: the step ends there.
    bool readBox(std::optional<Record>& box) {
        // Reads by key with caja_, the box being listed, which need not be the session's own once
        // another was picked in the combo.
        Record rec(C::def);
        rec.setText(C::CAJA, caja_);
        const ReadResult read = readRecord(rt().store(), rec);
        if (readFailed(rt(), read.missingAsEmpty())) return false;
        box = read.found() ? std::optional<Record>(rec) : std::nullopt;
        return true;
    }

    // The document of the listed row, in the cash box it was listed for.
    std::optional<std::string> listedDocument() {
        // Rows count from 1 and 0 means none is selected, which gives nullopt. With caja_ "01" and
        // a serial of 00000012 the result is "0100000012", the form in which the header file keys
        // its documents.
        Control& l = c("ListViewDocumentos");
        if (l.selectedRow == 0) return std::nullopt;
        return caja_ + serialOfCell(l.cell(l.selectedRow, 1));
    }

    // The chosen document: its lines, totals and customer.
    void documentChosen() {
        const auto document = listedDocument();
        if (!document) {
            setFocus("ListViewDocumentos");
            return;
        }
        chosen_ = *document;
        showDocument();
    }

    // Fills the lower half of the screen from chosen_. It is separate from the selection handler
    // so that customer() can show the same document again after the dialog.
    void showDocument() {
        DocumentDetail detail;
        Record customer(layout::CLIENTES::def);
        const ReadResult read = readDocumentDetail(rt().store(), files_, chosen_, detail, customer);
        Control& lines = c("ListViewRenglones");
        lines.clearRows();
        if (readFailed(rt(), read)) return;
        for (auto& l : detail.lines) lines.addRow(std::move(l));
        // The same two masks as the MONTO column in queryDef, so a total reads alike in the list
        // and in its box. Change them in both places.
        const std::string mask = files_.history ? "ZZZ.ZZZ.ZZ9,99" : "ZZZ.ZZZ.ZZZ.ZZ9,99";
        c("lblSubtotal").text = amountCell(detail.subtotal, mask);
        c("lblIva").text = amountCell(detail.iva, mask);
        c("lblPorcentaje").text = amountCell(detail.porcentaje, mask);
        c("lblTotal").text = amountCell(detail.total, mask);
        namespace CL = layout::CLIENTES;
        // Record text is padded Windows-1252 while the form shows UTF-8, so the padding is trimmed
        // and the rest converted.
        c("lblRif").text = cp1252ToUtf8(trimRight(customer.text(CL::RIF)));
        c("lblNombre").text = cp1252ToUtf8(trimRight(customer.text(CL::NOMBRE)));
        c("lblDireccion").text = cp1252ToUtf8(trimRight(customer.text(CL::DIRECCION)));
    }

    // The customer dialog stamps the chosen document in the file shown.
    void customer() {
        if (chosen_ == kNoDocument) return;
        if (!documentThere(chosen_)) return;
        using Update = CustomerDialogCall::Update;
        rt().call<CustomerDialogCall>({.mode = files_.history ? Update::HistoryInvoice : Update::Invoice,
                                       .invoice = chosen_,
                                       .table = request().table.text(layout::MESAS::CODIGO)});
        // Reads the document again so that the customer boxes show what the dialog stored.
        showDocument();
    }

    // A fiscal invoice made from the document of the listed row.
    void continueDocument() {
        const auto document = listedDocument();
        if (!document) return;
        // Set before the checks, so the session keeps this document even when it is not found or
        // the user answers no.
        rt().session().referencia07 = *document;   // the document last chosen here
        if (!documentThere(*document)) return;
        if (!rt().ask("Desea Continuar?", "Ludramek", false)) return;
        // The history passes its own header and lines files straight to generarFactura. For the
        // open period the call carries just the document and the table.
        if (files_.history) generarFactura(rt(), *document, tableInUse(request().table), nullptr, files_.header, files_.lines);
        else rt().call<GenerateInvoiceCall>({.document = *document, .table = tableInUse(request().table)});
    }

    // True when `document` is in the file shown; else says so.
    bool documentThere(const std::string& document) {
        Record header(files_.header);
        header.setText(layout::FACTURAS_T::DOCUMENTO, document);
        const ReadResult read = readRecord(rt().store(), header);
        if (readFailed(rt(), read.missingAsEmpty())) return false;
        // A header whose status is "*" is treated as if it were missing, so it gets the same
        // message.
        if (read.found() && header.text(layout::FACTURAS_T::ESTADO) != "*") return true;
        rt().message("Documento Original no se encuentra!");
        return false;
    }

    // Acts on the selected row and makes it the chosen document too. The list is read again
    // afterwards, so it shows the files as they are after the attempt.
    void annul() {
        const auto document = listedDocument();
        if (!document) return;
        chosen_ = *document;
        std::optional<Record> box;
        if (!readBox(box)) return;
        // A missing cash box record does not stop the annulment; it is passed on as a null
        // pointer. The pointer aims at the local `box`, which lives until the call returns.
        annulDocument(rt(), files_, *document, box ? &*box : nullptr, request().table);
        list();
    }

    // Whatever way the reprint ends, the list has the focus again.
    void reprint() {
        std::optional<Record> box;
        // Set before the cash box is read, so for the open period the mode says Reprint even when
        // that read fails. The history leaves both mode_ and the document kind untouched.
        if (!files_.history) mode_ = DocumentQueryCall::Mode::Reprint;
        if (readBox(box))
            reprintDocument(rt(), files_, listedDocument(), box ? &*box : nullptr, request().table,
                            files_.history ? nullptr : &documentKind_);
        setFocus("ListViewDocumentos");
    }

    const DocumentFiles& files_;
    // Marks that no document has been chosen yet; customer() returns at once on it.
    static constexpr const char* kNoDocument = "0000000000";
    // Replaced in opened() before the first listing, and afterwards only by a choice in the combo.
    std::string caja_ = "00";
    std::string chosen_ = kNoDocument;   // the document whose lines are shown
    int sortColumn_ = 0;
    // The records behind the combo's items, in the same order.
    std::vector<Record> boxes_;
    Shared<Item<20>> lookedUpProduct_;                                // PRODUCTO-TRAIDO
    Shared<DocumentQueryCall::Mode> mode_ = DocumentQueryCall::Mode::Both;   // TIPO-CONSULTA
    Shared<Item<1>> documentKind_;                                // TIPO-FACTURA
};

} // namespace

// Both factories make the same class and differ only in the files they bind. The form refers to
// the returned object for as long as it lives.
std::unique_ptr<Form> makeCurrentDocumentQuery() { return std::make_unique<DocumentQuery>(currentDocuments()); }
std::unique_ptr<Form> makeHistoryDocumentQuery() { return std::make_unique<DocumentQuery>(historyDocuments()); }

} // namespace ludramek
