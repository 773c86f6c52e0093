/*
 * Records the expenses of a cash box and shows them with their total. The free functions scan the
 * file, add a record and parse a typed amount; ExpensesForm joins them on screen. Its record()
 * checks the boxes, stores the expense and has muestraGastos read the list again from the file.
 * The box number comes from the session each time, not from the text in txtCaja. Records are keyed
 * by box and time, and both the scan and the handling of duplicates rest on that.
 */
#include "forms/cashcount/expenses.h"

#include "app/calls/cashcount.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/gastos.h"
#include "data/picture.h"
#include "data/text1252.h"
#include "forms/common/numeric_box.h"
#include "forms/common/read_problem.h"
#include "forms/common/screen_units.h"

namespace ludramek {

namespace G = layout::GASTOS;

// Starts at the lowest key of the box (time 0) and reads forward until a record of another box
// ends the scan, so the key must sort by box first. A box with no expenses leaves `out` empty
// without counting as an error. After a failed read `out` may hold part of the list, so check the
// result before using it.
ReadResult expensesOf(Store& store, int caja, std::vector<Record>& out) {
    out.clear();
    Record from(G::def);
    from.setNum(G::CAJA, caja);
    from.setNum(G::HORA, 0);
    return forEach(store, from, 0, StartCond::NotLess, [&](const Record& g) {
        if (g.num(G::CAJA).toInt() != caja) return false;
        out.push_back(g);
        return true;
    }).missingAsEmpty();
}

// Adds one expense under the current time and returns true only if the write succeeded. `concepto`
// must already be in code page 1252, since it is cut to the field length by bytes. `monto` is
// stored as given; the checks on its size and on zero are the caller's.
bool recordExpense(Store& store, const Clock& clock, int caja, std::string_view concepto, const Decimal& monto) {
    Record g(G::def);
    g.setNum(G::CAJA, caja);
    g.setText(G::CONCEPTO, blankControls(concepto.substr(0, size_t(G::CONCEPTO.length))));
    g.setNum(G::MONTO, monto);
    auto file = store.connect(G::def);
    file->open(OpenMode::InputOutput);
    if (!file->ok()) return false;
    // Two expenses of one box in one hundredth: the later takes the next one.
    long long hora = std::stoll(clock.timeHHMMSSCC());
    // The time is stepped as a plain number: if 10153007 is taken, 10153008 is tried. A status
    // other than a duplicate key, good or bad, ends the loop at once. After 100 duplicates the
    // last status remains and the function returns false.
    for (int tries = 0; tries < 100; ++tries, ++hora) {
        g.setNum(G::HORA, hora);
        file->write(g);
        if (file->status() != fs_status::DUPLICATE_KEY) break;
    }
    // Taken before the close, so that the result is that of the write.
    const bool ok = file->ok();
    file->close();
    return ok;
}

// Gives the amount with exactly two decimals, or nothing when the text can't be accepted. Zero
// passes here, because record() refuses it with a message of its own.
std::optional<Decimal> typedExpenseAmount(std::string_view text) {
    std::string t(trim(text));
    // A trailing minus, the way the list shows negatives, is moved to the front for the parser:
    // "25-" becomes "-25".
    if (!t.empty() && t.back() == '-') t = "-" + t.substr(0, t.size() - 1);
    const auto v = parseNumericBox(t);
    // Extra decimals are refused instead of rounded: 1.005 differs from its truncation 1.00, while
    // 1.50 does not.
    if (!v || !(v->truncated(2) == *v)) return std::nullopt;
    // The limit holds for both signs: 999999.99 passes, 1000000 and -1000000 do not.
    if (v->abs() >= Decimal::integer(1000000)) return std::nullopt;
    return v->withScale(2);
}

namespace {

// Seven integer digits, comma decimals and a trailing minus. The running total in muestraGastos is
// held to the same seven digits, so change both together.
constexpr const char* kMontoMask = "Z.ZZZ.ZZ9,99-";

// An amount as the list and the total show it: the mask's text without its
// blanks ("1.234,50", "1,00-").
std::string shownAmount(const Decimal& v) { return std::string(trim(editNumber(v, kMontoMask))); }

// The control names are the keys by which ExpensesForm finds boxes and attaches handlers, so a
// rename here must be made there too.
FormDef expensesDef() {
    FormDef d;
    d.name = "frmGastos";
    d.title = "Gastos";
    d.width = px(640);
    d.height = px(420);
    auto add = [&](ControlDef c) { d.controls.push_back(std::move(c)); };
    add({.name = "lblCaja", .kind = ControlKind::Static, .left = px(12), .top = px(16), .width = px(90),
         .height = px(22), .caption = "CAJA:"});
    add({.name = "txtCaja", .kind = ControlKind::TextBox, .left = px(12), .top = px(40), .width = px(60),
         .height = px(26), .tabIndex = 1});
    add({.name = "lblCaja1", .kind = ControlKind::Static, .left = px(12), .top = px(80), .width = px(90),
         .height = px(22), .caption = "Concepto:"});
    add({.name = "txtConcepto", .kind = ControlKind::TextBox, .left = px(12), .top = px(104), .width = px(280),
         .height = px(26), .tooltip = "Introduzca el concepto del gasto", .tabIndex = 2, .maxLength = 40});
    add({.name = "lblCaja2", .kind = ControlKind::Static, .left = px(12), .top = px(144), .width = px(90),
         .height = px(22), .caption = "Monto:"});
    // Six integer digits, a decimal separator, two decimals and a sign take ten characters, so the
    // longest accepted amount fits.
    add({.name = "txtMonto", .kind = ControlKind::TextBox, .left = px(12), .top = px(168), .width = px(140),
         .height = px(26),
         .tooltip = "Introduzca el concepto del gasto (puede colocar signo (-) para ajustes)", .tabIndex = 3,
         .maxLength = 11});
    add({.name = "btnActualizar", .kind = ControlKind::Button, .left = px(12), .top = px(212), .width = px(140),
         .height = px(60), .caption = "Actualizar", .tooltip = "Presione para grabar el gasto", .tabIndex = 4});
    add({.name = "ListViewGastos", .kind = ControlKind::ListView, .left = px(310), .top = px(16),
         .width = px(320), .height = px(300), .tabIndex = 5,
         .columns = {{"CAJA", 50}, {"CONCEPTO", 220}, {"MONTO", 80, Align::Right, kMontoMask}}});
    add({.name = "CmStatic1", .kind = ControlKind::Static, .left = px(310), .top = px(326), .width = px(110),
         .height = px(22), .caption = "Total Gastos:"});
    add({.name = "lbltotal", .kind = ControlKind::TextBox, .left = px(430), .top = px(322), .width = px(120),
         .height = px(26), .readOnly = true});
    add({.name = "btnSalir", .kind = ControlKind::Button, .left = px(530), .top = px(356), .width = px(100),
         .height = px(56), .caption = "&Salir", .tooltip = "Presione para salir sin seleccionar producto",
         .tabIndex = 6});
    return d;
}

// The constructor only attaches handlers; the session and the store are first read when the form
// opens. Enter leads from concept to amount to the button, and the click on the button does the
// recording.
class ExpensesForm : public Called<ExpensesCall> {
public:
    ExpensesForm() : Called(expensesDef()) {
        title = def().title;
        onForm(Event::Opened, [this] { opening(); });
        on("txtConcepto", Event::KeyPress, [this](EventArgs& a) { keyTo(a, "txtMonto"); });
        on("txtMonto", Event::KeyPress, [this](EventArgs& a) { keyTo(a, "btnActualizar"); });
        // With an empty `next`, Enter keeps its key code and is not consumed here; Escape still
        // closes the screen.
        on("btnActualizar", Event::KeyPress, [this](EventArgs& a) { keyTo(a, ""); });
        on("btnActualizar", Event::Click, [this](EventArgs&) { record(); });
        on("btnSalir", Event::KeyPress, [this](EventArgs& a) { keyTo(a, ""); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
        on("ListViewGastos", Event::RowClick, [](EventArgs&) {});
    }

private:
    int caja() { return int(rt().session().reg07Par.num(layout::CAJAS::CAJA).toInt()); }

    void opening() {
        c("btnSalir").picture = campoPicture(rt(), "SALIRP.BMP");
        c("btnActualizar").picture = campoPicture(rt(), "DISKETTE.BMP");
        c("txtCaja").text = std::string(rt().session().reg07Par.text(layout::CAJAS::CAJA));
        muestraGastos();
        setFocus("txtConcepto");
    }

    // Enter moves on (when `next` names a box), Escape closes the screen.
    void keyTo(EventArgs& a, const char* next) {
        if (a.keyCode == keys::Escape) {
            a.keyCode = 0;
            close();
        } else if (a.keyCode == keys::Enter && *next) {
            a.keyCode = 0;
            setFocus(next);
        }
    }

    // MUESTRAGASTOS: the box's expenses and their total.
    void muestraGastos() {
        // The list is always rebuilt from the file. If the read fails, it stays empty and the
        // total shows 0,00.
        Control& list = c("ListViewGastos");
        list.clearRows();
        Decimal total(0, 2);
        std::vector<Record> gastos;
        if (!readFailed(rt(), expensesOf(rt().store(), caja(), gastos))) {
            for (const Record& g : gastos) {
                const Decimal monto = g.num(G::MONTO);
                list.addRow({std::string(g.text(G::CAJA)), cp1252ToUtf8(blankControls(g.text(G::CONCEPTO))),
                             shownAmount(monto)});
                // High digits are dropped after each addition, so the total always fits its mask:
                // 9999999.99 plus 1.00 leaves 0.99.
                total = (total + monto).dropHighDigits(7);
            }
        }
        c("lbltotal").text = shownAmount(total);
    }

    void refuse(const char* text, const char* box) {
        rt().message(text, "Ludramek", MsgIcon::Stop);
        setFocus(box);
    }

    // Checks run in screen order and the first failure ends the attempt, with the focus on the box
    // to correct. Nothing is written until all have passed.
    void record() {
        // Converted before the write, because recordExpense cuts the text by bytes and a cut in
        // UTF-8 could split an accented letter.
        const std::string concepto = utf8ToCp1252(c("txtConcepto").text);
        if (trim(concepto).empty()) return refuse("Concepto no puede estar vacío!", "txtConcepto");
        const auto monto = typedExpenseAmount(c("txtMonto").text);
        if (!monto) return refuse("Monto inválido: hasta 6 enteros y 2 decimales!", "txtMonto");
        if (monto->isZero()) return refuse("Monto no puede ser ceros (0)!", "txtMonto");
        if (!recordExpense(rt().store(), rt().clock(), caja(), concepto, *monto)) {
            // The typed expense stays in the boxes to be tried again.
            rt().message("Problemas al grabar gastos!", "Ludramek", MsgIcon::Stop);
            return;
        }
        // Reached only after a good write. The list is then read again, which brings in the new
        // expense and its effect on the total.
        c("txtConcepto").text.clear();
        c("txtMonto").text.clear();
        muestraGastos();
        setFocus("txtConcepto");
    }
};

} // namespace

// The class is local to this source, so callers get the screen through this function, as a plain
// Form that they own.
std::unique_ptr<Form> makeExpensesForm() { return std::make_unique<ExpensesForm>(); }

} // namespace ludramek
