/*
 * Reads unpaid documents of one cash box and open orders of all tables into rows of display text,
 * and shows them in two lists. The form calls the two reading functions through fill() when it
 * opens; they are free functions that need just a store. Each walks its file in key order, skips
 * records that do not count as open, and lets a Names object turn codes into names. Failures of
 * the walk and of the name look-ups are merged into one result, and fill() shows rows only when
 * that result is good.
 */
#include "forms/queries/information_screen.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/queries/list_cells.h"
#include <map>

namespace ludramek {

namespace FT = layout::FACTURAS_T;
namespace PT = layout::PEDIDOS_T;

namespace {

// Used both for the list columns and for the text of the cells, so the two agree on the format.
// 1234567.89 shows as "1.234.567,89".
constexpr std::string_view kAmountMask = "ZZZ.ZZZ.ZZZ.ZZ9,99";

int px(int pixels) { return pixels * kTwipsPerPixel; }

// Names of tables and waiters, each record read once per listing.
class Names {
public:
    explicit Names(Store& store) : store_(store) {}
    std::string table(std::string_view code) {
        return name(tables_, layout::MESAS::def, layout::MESAS::CODIGO, layout::MESAS::DESCRIPCION, code);
    }
    std::string waiter(std::string_view code) {
        return name(waiters_, layout::MESONEROS::def, layout::MESONEROS::CODIGO, layout::MESONEROS::NOMBRE, code);
    }
    const FirstFailure& failure() const { return failure_; }

private:
    std::string name(std::map<std::string, std::string>& known, const FileDef& def, const Field& key,
                      const Field& field, std::string_view code) {
        const auto it = known.find(std::string(code));
        if (it != known.end()) return it->second;
        Record r(def);
        r.setText(key, code);
        const ReadResult read = readRecord(store_, r);
        failure_.keep(read.missingAsEmpty());
        const std::string shown = read.found() ? cp1252ToUtf8(trimRight(r.text(field))) : "???..";
        known.emplace(std::string(code), shown);
        return shown;
    }

    Store& store_;
    // Separate maps, because a table and a waiter may have the same code.
    std::map<std::string, std::string> tables_, waiters_;
    FirstFailure failure_;
};

// The first failure of a listing: its own walk's, else a name look-up's.
ReadResult listed(const ReadResult& walk, const Names& names) {
    if (walk.missingAsEmpty().failed()) return walk;
    return names.failure().failed() ? names.failure().result : walk;
}

FormDef informationDef() {
    FormDef d;
    d.name = "frmInformacion";
    d.title = "Información";
    d.width = px(790);
    d.height = px(455);
    d.controls.push_back({.name = "CmStatic1", .kind = ControlKind::Label, .left = px(15), .top = px(5),
                          .width = px(352), .height = px(28), .caption = "Facturas sin Cancelar de esta Caja",
                          .fontSize = 16, .back = colors::Red});
    d.controls.push_back({.name = "CmStatic2", .kind = ControlKind::Label, .left = px(433), .top = px(5),
                          .width = px(330), .height = px(28), .caption = "Mesas Abiertas (Todas las Cajas)",
                          .fontSize = 16, .back = colors::Yellow});
    d.controls.push_back({.name = "ListViewDocumentos", .kind = ControlKind::ListView, .left = 0, .top = px(39),
                          .width = px(424), .height = px(347), .back = colors::White, .tabIndex = 0,
                          .columns = {{"DOC.", px(72), Align::Left, "99999999"}, {"MESA", px(66)},
                                      {"MESONERO", px(106)},
                                      {"MONTO", px(124), Align::Right, std::string(kAmountMask)},
                                      {"HORA", px(50), Align::Right, "99:99"}}});
    d.controls.push_back({.name = "ListViewMesas", .kind = ControlKind::ListView, .left = px(432), .top = px(40),
                          .width = px(355), .height = px(345), .back = colors::White, .tabIndex = 1,
                          .columns = {{"MESA", px(66)}, {"MESONERO", px(106)},
                                      {"MONTO", px(124), Align::Right, std::string(kAmountMask)},
                                      {"HORA", px(50), Align::Right, "99:99"}}});
    // As the cancel button it answers Escape, and opened() gives it the focus.
    d.controls.push_back({.name = "btnSalir", .kind = ControlKind::Button, .left = px(681), .top = px(400),
                          .width = px(100), .height = px(40), .caption = "&Salir",
                          .tooltip = "Presione para salir sin seleccionar producto", .tabIndex = 2,
                          .isCancel = true});
    return d;
}

// Has no state of its own beyond its controls: the lists are filled on opening, and later events
// only sort them or close the form.
class InformationScreen : public Form {
public:
    InformationScreen() : Form(informationDef()) {
        onForm(Event::Opened, [this] { opened(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
        for (const char* list : {"ListViewDocumentos", "ListViewMesas"}) {
            // The handler captures its own copy of the name, since it runs long after this loop
            // has ended.
            const std::string name = list;
            on(name, Event::HeaderClick, [this, name](EventArgs& a) { sortRows(c(name), a.column); });
        }
    }

private:
    void opened() {
        c("btnSalir").picture = campoPicture(rt(), "SALIRP.BMP");
        // The two lists are filled independently, so a failed read of the documents does not keep
        // the orders from being shown.
        fill("ListViewDocumentos", [&](std::vector<InformationRow>& rows) {
            const std::string caja(rt().session().regUsrPar.text(layout::USUARIOS::CAJA));
            return unpaidDocumentRows(rt().store(), caja, rows);
        });
        fill("ListViewMesas", [&](std::vector<InformationRow>& rows) { return openOrderRows(rt().store(), rows); });
        setFocus("btnSalir");
    }

    // `read` fills the vector and returns the result. Rows reach the control only after the result
    // is checked, so a walk that broke off halfway leaves an empty list and not a partial one.
    template <class Read> void fill(const std::string& list, Read read) {
        Control& l = c(list);
        l.clearRows();
        std::vector<InformationRow> rows;
        if (readFailed(rt(), read(rows).missingAsEmpty())) return;
        for (auto& r : rows) l.addRow(std::move(r));
        // Starts both lists sorted by their first column: the serial for documents, the table's
        // name for orders.
        sortRows(l, 1);
    }
};

} // namespace

ReadResult unpaidDocumentRows(Store& store, std::string_view caja, std::vector<InformationRow>& rows) {
    rows.clear();
    Names names(store);
    Record from(FT::def);
    // The lowest possible key of the box. For box "01" the walk starts at "0100000000" and so
    // passes over the documents of lower boxes.
    from.setText(FT::DOCUMENTO, std::string(caja) + "00000000");
    const ReadResult walk = forEach(store, from, 0, StartCond::NotLess, [&](const Record& h) {
        // Keys come in order, so the first document of another box means this one is finished;
        // returning false ends the walk there.
        if (h.text(FT::DOCUMENTO).substr(0, 2) != caja) return false;
        // Only a blank status with a total other than zero is listed. Returning true skips the
        // record and goes on.
        if (h.text(FT::ESTADO) != " " || h.num(FT::TOTAL).isZero()) return true;
        // The box digits are cut off: "0100000012" shows as "00000012".
        rows.push_back({std::string(h.text(FT::DOCUMENTO).substr(2)), names.table(h.text(FT::MESA)),
                        names.waiter(h.text(FT::MESONERO)), amountCell(h.num(FT::TOTAL), kAmountMask),
                        showTime(h.text(FT::HORA), TimeForm::HoursMinutes)});
        return true;
    });
    return listed(walk, names);
}

// Starts from a blank record and has no stopping condition, so it covers the orders of all tables.
ReadResult openOrderRows(Store& store, std::vector<InformationRow>& rows) {
    rows.clear();
    Names names(store);
    const Record from(PT::def);
    const ReadResult walk = forEach(store, from, 0, StartCond::NotLess, [&](const Record& h) {
        // The status test is looser than for documents: whatever is not "*" counts as open,
        // provided the total is not zero.
        if (h.text(PT::ESTADO) == "*" || h.num(PT::TOTAL).isZero()) return true;
        rows.push_back({names.table(h.text(PT::MESA)), names.waiter(h.text(PT::MESONERO)),
                        amountCell(h.num(PT::TOTAL), kAmountMask), showTime(h.text(PT::HORA), TimeForm::HoursMinutes)});
        return true;
    });
    return listed(walk, names);
}

std::unique_ptr<Form> makeInformationScreen() { return std::make_unique<InformationScreen>(); }

} // namespace ludramek
