#include "forms/queries/document_query_screen.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/queries/annulment.h"
#include "forms/queries/document_files.h"
#include "forms/queries/document_list.h"
#include "forms/queries/reprint.h"

namespace ludramek {

namespace C = layout::CAJAS;

namespace {

int px(int pixels) { return pixels * kTwipsPerPixel; }

FormDef queryDef(const DocumentFiles& files) {
    FormDef d;
    d.name = files.history ? "frmConsultaDocumentosH" : "frmConsultaDocumentos";
    d.title = files.history ? "Consulta de Documentos Históricos" : "Consulta de Documentos Caja Abierta";
    d.width = px(790);
    d.height = px(455);
    const std::string amount = files.history ? "ZZZ.ZZZ.ZZ9,99" : "ZZZ.ZZZ.ZZZ.ZZ9,99";
    d.controls.push_back({.name = "ListViewDocumentos", .kind = ControlKind::ListView, .left = 0, .top = 0,
                          .width = px(404), .height = px(256), .back = colors::White, .tabIndex = 0,
                          .columns = {{"DOC.", 70}, {"FECHA", 80}, {"MESA", 50}, {"MESONERO", 60, Align::Center},
                                      {"MONTO", 100, Align::Center, amount}, {"ST", 30}, {"FISCAL", 70},
                                      {"TIPO CANC.", 90}, {"HORA", 60}, {"DIVISA 1", 100, Align::Center},
                                      {"DIVISA 2", 100, Align::Center, "ZZZ.ZZZ.ZZ9,99"}}});
    struct Box {
        const char* label;
        const char* name;
        const char* caption;
        int top;
        int maxLength;
        const char* tip;
    };
    const Box boxes[] = {{"CmStatic5", "txtFecha", "Fecha:", 281, 10, "Introduzca la fecha (dd/mm/aaaa)"},
                         {"CmStatic6", "txtMesa", "Mesa:", 306, 30, "Introduzca la Mesa"},
                         {"CmStatic7", "txtMesonero", "Mesonero:", 332, 30, "Introduzca el Mesonero"}};
    int tab = 1;
    for (const Box& b : boxes) {
        d.controls.push_back({.name = b.label, .kind = ControlKind::Label, .left = px(15), .top = px(b.top + 2),
                              .width = px(49), .height = px(16), .caption = b.caption});
        d.controls.push_back({.name = b.name, .kind = ControlKind::TextBox, .left = px(71), .top = px(b.top),
                              .width = px(79), .height = px(20), .tooltip = b.tip, .back = colors::White,
                              .tabIndex = tab++, .maxLength = b.maxLength, .upperCase = true});
    }
    d.controls.push_back({.name = "lblCaja", .kind = ControlKind::Label, .left = px(263), .top = px(273),
                          .width = px(53), .height = px(24), .caption = "CAJA:"});
    d.controls.push_back({.name = "cmbCaja", .kind = ControlKind::Combo, .left = px(324), .top = px(265),
                          .width = px(200), .height = px(24), .tooltip = "Seleccione la caja", .back = colors::White,
                          .tabIndex = tab++, .readOnly = true});
    struct Button {
        const char* name;
        const char* caption;
        int left;
        const char* tip;
    };
    const Button buttons[] = {{"btnMostrar", "&Mostrar", 14, "Presione para mostrar los documentos"},
                              {"btnImprimir", "&Imprimir", 125, "Presione para imprimir documento"},
                              {"btnAnular", "&Anular", 236, "Presione para Anular Documento"},
                              {"btnSalir", "&Salir", 681, "Presione para salir"}};
    for (const Button& b : buttons)
        d.controls.push_back({.name = b.name, .kind = ControlKind::Button, .left = px(b.left), .top = px(389),
                              .width = px(100), .height = px(40), .caption = b.caption, .tooltip = b.tip,
                              .tabIndex = tab++, .isCancel = std::string(b.name) == "btnSalir"});
    return d;
}

class DocumentQuery : public Form {
public:
    explicit DocumentQuery(const DocumentFiles& files) : Form(queryDef(files)), files_(files) {
        onForm(Event::Opened, [this] { opened(); });
        on("btnMostrar", Event::Click, [this](EventArgs&) { list(); });
        on("btnAnular", Event::Click, [this](EventArgs&) { annul(); });
        on("btnImprimir", Event::Click, [this](EventArgs&) { reprint(); });
        on("btnSalir", Event::Click, [this](EventArgs&) {
            rt().session().productoTraido = "";
            close();
        });
        on("cmbCaja", Event::Click, [this](EventArgs&) { boxChosen(); });
        const std::pair<const char*, const char*> next[] = {
            {"txtFecha", "txtMesa"}, {"txtMesa", "txtMesonero"}, {"txtMesonero", "btnMostrar"}};
        for (const auto& [from, to] : next) {
            const std::string target = to;
            on(from, Event::KeyPress, [this, target](EventArgs& a) {
                if (a.keyCode == keys::Enter) {
                    setFocus(target);
                    a.keyCode = 0;
                }
            });
        }
        on("ListViewDocumentos", Event::HeaderClick, [this](EventArgs& a) { c("ListViewDocumentos").sortBy(a.column); });
    }

private:
    void opened() {
        Session& s = rt().session();
        const bool allBoxes = s.regUsrPar.sw(layout::USUARIOS::TODAS_LAS_CAJAS) != 0;
        c("lblCaja").visible = c("cmbCaja").visible = allBoxes;
        // The purpose the options menu opened the screen for.
        c("btnImprimir").visible = s.tipoConsulta.view() != padRight("ANULAR DOCUMENTO", 20);
        c("btnAnular").visible = s.tipoConsulta.view() != padRight("REIMPRIMIR DOCUMENTO", 20);
        title = std::string(files_.history ? "CONSULTA DOCUMENTOS HISTORICOS, CAJA: " : "CONSULTA DOCUMENTOS, CAJA: ") +
                std::string(s.reg07Par.text(C::CAJA));
        Record from(C::def);
        from.setText(C::CAJA, "00");
        boxes_.clear();
        const ReadResult read = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& box) {
            if (box.sw(C::ESTATUS) == 1) return true;
            c("cmbCaja").items.push_back(std::string(trimRight(box.text(C::NOMBRE))));
            boxes_.push_back(box);
            return true;
        });
        readFailed(rt(), read.missingAsEmpty());
        caja_ = std::string(s.reg07Par.text(C::CAJA));
        list();
    }

    void boxChosen() {
        const int i = c("cmbCaja").listIndex;
        if (i < 0 || size_t(i) >= boxes_.size()) return;
        caja_ = std::string(boxes_[size_t(i)].text(C::CAJA));
    }

    void list() {
        Control& l = c("ListViewDocumentos");
        l.clearRows();
        const DocumentFilter filter{c("txtFecha").text, c("txtMesa").text, c("txtMesonero").text};
        std::vector<DocumentRow> rows;
        const ReadResult read = listDocuments(rt().store(), files_, caja_, filter,
                                              rt().session().regEmpPar.num(layout::EMPRESAS::AJUSTE_REFERENCIAL), rows);
        if (readFailed(rt(), read.missingAsEmpty())) return;
        for (auto& r : rows) l.addRow(std::move(r));
        setFocus("ListViewDocumentos");
    }

    // The cash box's record, nullopt when it is missing.
    std::optional<Record> boxRecord() {
        Record box(C::def);
        box.setText(C::CAJA, caja_);
        const ReadResult read = readRecord(rt().store(), box);
        if (!read.found()) return std::nullopt;
        return box;
    }

    // The document of the listed row, in the cash box it was listed for.
    std::optional<std::string> listedDocument() {
        Control& l = c("ListViewDocumentos");
        if (l.selectedRow == 0) return std::nullopt;
        return caja_ + l.cell(l.selectedRow, 1);
    }

    void annul() {
        const auto document = listedDocument();
        if (!document) return;
        const std::optional<Record> box = boxRecord();
        annulDocument(rt(), files_, *document, box ? &*box : nullptr);
        list();
    }

    void reprint() {
        const auto document = listedDocument();
        if (!document) return;
        const std::optional<Record> box = boxRecord();
        reprintDocument(rt(), files_, *document, box ? &*box : nullptr);
    }

    const DocumentFiles& files_;
    std::string caja_ = "00";
    std::vector<Record> boxes_;
};

} // namespace

std::unique_ptr<Form> makeCurrentDocumentQuery() { return std::make_unique<DocumentQuery>(currentDocuments()); }
std::unique_ptr<Form> makeHistoryDocumentQuery() { return std::make_unique<DocumentQuery>(historyDocuments()); }

} // namespace ludramek
