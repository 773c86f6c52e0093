/*
 * Runs two look-up dialogs, one for tables and one for waiters, with a single form class. A
 * LookupKind value carries what differs: texts, file, fields, start key and how the code column is
 * shown. Opening the form first blanks the answer, then loads the rows from the store. A double
 * click or Aceptar turns the selected row into the answer and closes the form. Loading and picking
 * share codes_, which leads from a shown table code back to the stored one, so the two must be
 * changed together.
 */
#include "forms/tables/lookup_list.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/calls/tables.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/common/screen_units.h"
#include <algorithm>
#include <charconv>
#include <map>

namespace ludramek {

std::string editedWaiterCode(int code) {
    if (code <= 0) return "   ";
    // The remainder leaves at most three digits, so the subtraction below cannot wrap under zero:
    // 7 gives two blanks and "7", 1234 gives "234".
    std::string digits = std::to_string(code % 1000);
    return std::string(3 - digits.size(), ' ') + digits;
}

namespace {

// What makes the table look-up and the waiter look-up differ.
struct LookupKind {
    std::string formName, title, list, acceptTip, exitTip;
    const FileDef* file;
    const Field* code;
    const Field* name;
    // The read starts at the first code not less than this one.
    std::string startKey;
    bool numericCode;      // the code column shows the code's value
};

// The start key is twenty blanks, the full width of a table code, which sorts ahead of codes made
// of letters and digits.
LookupKind tableKind() {
    namespace M = layout::MESAS;
    return {"frmConsultaMesas", "Consulta de Mesas", "ListViewConsultaMesas",
            "Presione para seleccionar la mesa", "Presione para salir sin seleccionar mesa",
            &M::def, &M::CODIGO, &M::DESCRIPCION, std::string(20, ' '), false};
}

LookupKind waiterKind() {
    namespace W = layout::MESONEROS;
    return {"frmConsultaMesoneros", "Consulta de Mesoneros", "ListViewConsultaMesoneros",
            "Presione para seleccionar mesonero", "Presione para salir sin seleccionar mesonero",
            &W::def, &W::CODIGO, &W::NOMBRE, "000", true};
}

FormDef lookupDef(const LookupKind& k) {
    FormDef d;
    d.name = k.formName;
    d.title = k.title;
    d.width = px(337);
    d.height = px(274);
    d.controls.push_back({.name = k.list, .kind = ControlKind::ListView,
                          .left = 0, .top = px(1), .width = px(340), .height = px(166),
                          .fontSize = 12, .tabIndex = 1,
                          .columns = {{"CODIGO", px(100)}, {"NOMBRE ", px(200)}}});
    d.controls.push_back({.name = "btnAceptar", .kind = ControlKind::Button,
                          .left = px(52), .top = px(208), .width = px(100), .height = px(40),
                          .caption = "&Aceptar", .tooltip = k.acceptTip, .fontSize = 12, .bold = true,
                          .tabIndex = 2, .isDefault = true});
    d.controls.push_back({.name = "btnSalir", .kind = ControlKind::Button,
                          .left = px(185), .top = px(208), .width = px(100), .height = px(40),
                          .caption = "&Salir", .tooltip = k.exitTip, .fontSize = 12, .bold = true,
                          .tabIndex = 3, .isCancel = true});
    return d;
}

// An empty text or one with a sign or blank is not a number here and is compared as text.
bool isNumber(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) { return ch >= '0' && ch <= '9'; });
}

// Ascending order of one column: numbers by value, other text as text.
bool cellLess(const std::string& a, const std::string& b) {
    // Between digit strings of different length the shorter goes first, so 7 comes before 12,
    // which text order would reverse. Waiter codes come from std::to_string and so have no leading
    // zeros to upset this.
    if (isNumber(a) && isNumber(b) && a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Answers a TableLookupCall or a WaiterLookupCall: the code chosen; blanks
// from the opening on, so that leaving by Salir, Escape or the window's
// close box answers blanks.
class LookupForm : public Form {
public:
    explicit LookupForm(LookupKind k) : Form(lookupDef(k)), k_(std::move(k)) {
        onForm(Event::Opened, [this] {
            setAnswer("");
            fill();
        });
        on(k_.list, Event::DoubleClick, [this](EventArgs&) { pick(); });
        on(k_.list, Event::HeaderClick, [this](EventArgs& a) { sortBy(a.column); });
        on("btnAceptar", Event::Click, [this](EventArgs&) { pick(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

    // Tests the same flag as setAnswer, so the answer is written to the kind of call reported
    // here.
    const CallKind* callKind() const override {
        return k_.numericCode ? &WaiterLookupCall::kind() : &TableLookupCall::kind();
    }

private:
    void fill() {
        c("btnAceptar").picture = campoPicture(rt(), "VISTOBUE.BMP");
        c("btnSalir").picture = campoPicture(rt(), "SALIRP.BMP");
        Control& list = c(k_.list);
        list.clearRows();
        list.sortColumn = 0;   // rows come in code order; a waiter code compares as a number
        codes_.clear();
        Record from(*k_.file);
        from.setText(*k_.code, k_.startKey);
        const ReadResult read = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& r) {
            std::string code;
            if (k_.numericCode) {
                // Going through an integer drops leading zeros: "007" is shown as "7", and pick
                // pads it again.
                code = std::to_string(r.num(*k_.code).toInt());
            } else {
                code = cp1252ToUtf8(trimRight(r.text(*k_.code)));
                // The shown code has lost its trailing blanks and is in UTF-8, so the stored form
                // is kept for the answer.
                codes_[code] = std::string(r.text(*k_.code));
            }
            list.addRow({code, cp1252ToUtf8(trimRight(r.text(*k_.name)))});
            return true;
        });
        // A failed read can stop after some rows were added; they are dropped so that nobody
        // chooses from a partial list.
        if (readFailed(rt(), read.missingAsEmpty())) {
            list.clearRows();
            codes_.clear();
        }
        list.sortColumn = 1;
        setFocus(k_.list);
    }

    void sortBy(int column) {
        if (column < 1 || column > 2) return;
        Control& list = c(k_.list);
        list.sortColumn = column;
        // selectedRow is a position, and sorting moves the rows, so the row's cells are copied to
        // find it again afterwards.
        std::vector<std::string> selected;
        if (list.selectedRow > 0 && list.selectedRow <= static_cast<int>(list.rows.size()))
            selected = list.rows[list.selectedRow - 1];
        // A stable sort keeps rows with equal names in the order they had before, for example by
        // code.
        std::stable_sort(list.rows.begin(), list.rows.end(), [column](const auto& a, const auto& b) {
            return cellLess(a[column - 1], b[column - 1]);
        });
        if (!selected.empty()) {
            // The search cannot fail, as the copy came from this list. If two rows are identical
            // the first is selected, which yields the same answer because the shown code is the
            // same.
            auto it = std::find(list.rows.begin(), list.rows.end(), selected);
            list.selectedRow = static_cast<int>(it - list.rows.begin()) + 1;
        }
    }

    // DEVUELVEMESA / DEVUELVEMESONERO: the selected row's code; nothing
    // without a selected row.
    void pick() {
        Control& list = c(k_.list);
        if (list.selectedRow < 1 || list.selectedRow > static_cast<int>(list.rows.size())) return;
        const std::string cell = list.cell(list.selectedRow, 1);
        if (k_.numericCode) {
            // If the cell held no number v would stay 0, which is answered as three blanks, just
            // like waiter 0.
            int v = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), v);
            setAnswer(editedWaiterCode(v));
        } else {
            auto it = codes_.find(cell);
            // A code absent from the map is rebuilt from the shown text, converted back and padded
            // to the 20 characters of a table code.
            setAnswer(it != codes_.end() ? it->second : padRight(utf8ToCp1252(cell), 20));
        }
        close();
    }

    void setAnswer(const std::string& value) {
        if (k_.numericCode) answer<WaiterLookupCall>().waiter = value;
        else answer<TableLookupCall>().table = value;
    }

    LookupKind k_;
    std::map<std::string, std::string> codes_;   // shown table code -> code as stored
};

} // namespace

std::unique_ptr<Form> makeTableLookupForm() { return std::make_unique<LookupForm>(tableKind()); }
std::unique_ptr<Form> makeWaiterLookupForm() { return std::make_unique<LookupForm>(waiterKind()); }

} // namespace ludramek
