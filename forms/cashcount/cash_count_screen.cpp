/*
 * Lays out and runs the screen that counts the money of one cash box. The count lives in two
 * places: the text boxes and the record conteo_. Choosing a box reads conteo_ and copies it to the
 * text boxes; totalize goes the other way, passing the texts to totalizeCount, which fills conteo_
 * for the total labels. Aceptar writes conteo_ without reading the boxes again, so it depends on
 * the totalling done when the last box lost the focus. chosen_ and refused_ decide whether that
 * save may happen.
 */
#include "forms/cashcount/cash_count_screen.h"

#include "app/item_builders.h"
#include "app/calls/cashcount.h"
#include "app/calls/common.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/denominaciones.h"
#include "data/layouts/empresas.h"
#include "data/layouts/impresoras.h"
#include "data/money.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/box_keypad.h"
#include "forms/common/count_totals.h"
#include "forms/cashcount/report_writer.h"
#include "forms/common/numeric_box.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/common/report_lists.h"
#include "forms/common/report_output.h"
#include "forms/common/screen_units.h"

#include <optional>

namespace ludramek {

namespace {

namespace C = layout::CONTEODINERO;
namespace D = layout::DENOMINACIONES;
namespace K = layout::CAJAS;
namespace I = layout::IMPRESORAS;

// cashCountDef builds this many rows, all hidden, and loadDenominations shows as many as it reads.
// The array of row positions needs one entry for each.
constexpr int kRows = 14;
// Same order as txtAdicional 1 to 7 and extraField(0) to extraField(6); a caption moved alone
// would label another amount.
constexpr const char* kExtraCaptions[kExtras] = {"Fondo Fijo", "T. Débitos", "T. Créditos", "Bono Alim.",
                                                 "Cheques",    "Otros",      "Divisas"};
constexpr const char* kNinguna = "<NINGUNA>";
constexpr const char* kAmountTip = "Escriba el monto de la forma de pago";

// The total labels, in the order they are set, with their fields.
struct TotalLabel {
    const char* name;
    const char* captionName;
    const char* caption;
    const Field* field;
    int top;
};
// Both cashCountDef and totalize loop over this table, so a row added here creates its box and
// keeps it filled.
const TotalLabel kTotals[] = {
    {"lblEfectivo", "CmStatic11", "Efectivo:", &C::EFECTIVO, 63},
    {"lblDebitos", "CmStatic12", "T. Débitos:", &C::DEBITOS, 92},
    {"lblCreditos", "CmStatic13", "T. Créditos:", &C::CREDITOS, 125},
    {"lblBonoAlimentacion", "CmStatic14", "Bono Alim.:", &C::BONOS, 156},
    {"lblCheques", "CmStatic15", "Cheques:", &C::CHEQUES, 186},
    {"lblOtros", "CmStatic16", "Otros:", &C::OTROS, 217},
    {"lblDivisas", "CmStatic48", "Divisas:", &C::DIVISAS, 247},
    {"lblTotal", "EtiVueltoPorcentajePropina1", "Total:", &C::TOTAL, 309},
};

// An amount as the count shows it: thirteen integer digits at most, points
// grouping thousands, a "-" in front of a shortfall.
std::string shown(const Decimal& v) {
    // The picture has no place for a sign, so the absolute value is edited and the sign put back
    // at the end: -22,28 is edited as 22,28 behind blanks, trimmed, and returned as "-22,28". The
    // 9 before the comma forces a digit, so zero gives "0,00".
    std::string t = editNumber(v.abs(), "Z.ZZZ.ZZZ.ZZZ.ZZ9,99");
    t.erase(0, t.find_first_not_of(' '));
    return v.isNegative() ? "-" + t : t;
}

FormDef cashCountDef() {
    FormDef d;
    d.name = "frmContarDinero";
    d.title = "Contar Dinero";
    d.width = px(790);
    d.height = px(546);
    auto add = [&](ControlDef c) { d.controls.push_back(std::move(c)); };
    add({.name = "CmStatic18", .kind = ControlKind::Static, .left = px(9), .top = px(14), .width = px(128),
         .height = px(24), .caption = "CAJA A CONTAR:", .bold = true});
    add({.name = "cmbCaja", .kind = ControlKind::Combo, .left = px(148), .top = px(7), .width = px(200),
         .height = px(24), .tooltip = "Seleccione la caja a contar", .tabIndex = 1});
    const std::pair<const char*, const char*> headings[] = {
        {"CmStatic5", "Billetes o Monedas"}, {"CmStatic6", "Denominación"}, {"CmStatic17", "Importe"}};
    // The headings stand at 0, 100 and 200 px, over the three columns of the rows built next.
    for (int i = 0; i < 3; ++i)
        add({.name = headings[i].first, .kind = ControlKind::Static, .left = px(100 * i), .top = px(44),
             .width = px(100), .height = px(44), .caption = headings[i].second});
    // Written out because the step is not even: 29 px down to row 12 at 408, then 30 px for rows
    // 13 and 14.
    const int tops[kRows] = {89, 118, 147, 176, 205, 234, 263, 292, 321, 350, 379, 408, 438, 468};
    for (int n = 1; n <= kRows; ++n) {
        const int top = tops[n - 1];
        // Control indexes start at 1. The tab order runs from the box list (1) through the pieces
        // (11 to 24), the extra amounts (31 to 37) and the printer list (40) to Aceptar (41) and
        // Salir (42).
        add({.name = "txtCantidad", .index = n, .kind = ControlKind::TextBox, .left = 0, .top = px(top),
             .width = px(100), .height = px(28), .tooltip = kAmountTip, .tabIndex = 10 + n, .maxLength = 12,
             .visible = false});
        add({.name = "btnDenominacion", .index = n, .kind = ControlKind::Button, .left = px(100),
             .top = px(top), .width = px(100), .height = px(28), .visible = false});
        add({.name = "txtMonto", .index = n, .kind = ControlKind::TextBox, .left = px(200), .top = px(top),
             .width = px(100), .height = px(28), .tooltip = kAmountTip, .readOnly = true, .visible = false});
    }
    for (int n = 1; n <= kExtras; ++n) {
        // The first extra amount is at 61 px and the seventh at 61 + 29 * 6 = 235 px.
        const int top = 61 + 29 * (n - 1);
        add({.name = "btnAdicional", .index = n, .kind = ControlKind::Button, .left = px(302), .top = px(top),
             .width = px(100), .height = px(28), .caption = kExtraCaptions[n - 1]});
        add({.name = "txtAdicional", .index = n, .kind = ControlKind::TextBox, .left = px(402), .top = px(top),
             .width = px(100), .height = px(28), .tooltip = kAmountTip, .tabIndex = 30 + n, .maxLength = 12});
    }
    for (const TotalLabel& t : kTotals) {
        add({.name = t.captionName, .kind = ControlKind::Static, .left = px(560),
             .top = px(t.top), .width = px(100), .height = px(20), .caption = t.caption});
        add({.name = t.name, .kind = ControlKind::TextBox, .left = px(664), .top = px(t.top), .width = px(120),
             .height = px(20), .readOnly = true});
    }
    add({.name = "CmStatic47", .kind = ControlKind::Static, .left = px(508), .top = px(341), .width = px(76),
         .height = px(24), .caption = "Impresora:"});
    add({.name = "cmbImpresoraCierre", .kind = ControlKind::Combo, .left = px(586), .top = px(341),
         .width = px(200), .height = px(24),
         .tooltip = "Seleccione la impresora para imprimir los reportes de cierre", .tabIndex = 40});
    const int keyLefts[3] = {301, 368, 436};
    const int keyTop[11] = {378, 378, 378, 322, 322, 322, 266, 266, 266, 433, 488};
    for (int k = 1; k <= 11; ++k) {
        // Keys 1 to 9 take their column from (k - 1) % 3, so key 6 gives 2 and stands at 436 px.
        // Keys 1 to 3 form the lowest of these rows, and keys 10 and 11 stand below them in the
        // left column.
        const int left = k <= 9 ? keyLefts[(k - 1) % 3] : 301;
        add({.name = "btnNumero", .index = k, .kind = ControlKind::Button, .left = px(left), .top = px(keyTop[k - 1]),
             .width = px(67), .height = px(55), .caption = kKeypadCaptions[k - 1], .fontSize = 16, .bold = true, .touchKey = true});
    }
    add({.name = "btnBorrar", .kind = ControlKind::Button, .left = px(368), .top = px(433), .width = px(67),
         .height = px(55), .caption = "Corregir", .tooltip = "Presione para borrar un caracter de la clave",
         .touchKey = true});
    add({.name = "btnBorrarTodo", .kind = ControlKind::Button, .left = px(436), .top = px(433), .width = px(67),
         .height = px(55), .caption = "Borrar\nTodo", .tooltip = "Presione para borrar toda la clave",
         .touchKey = true});
    add({.name = "btnAceptar", .kind = ControlKind::Button, .left = px(368), .top = px(488), .width = px(136),
         .height = px(55), .caption = "Aceptar", .tooltip = "Presione para guardar el conteo", .tabIndex = 41});
    add({.name = "btnSalir", .kind = ControlKind::Button, .left = px(721), .top = px(488), .width = px(67),
         .height = px(55), .caption = "Salir", .tooltip = "Presione para salir", .tabIndex = 42});
    return d;
}

// Which group of boxes the keypad edits. The GotFocus handlers set it and nothing sets it back to
// None, so the target outlasts the focus moving to a keypad button.
enum class Active { None, Texto, Adicional };

// Controls count from 1, while the vectors and the entries of conteo_ count from 0: row n is
// txtCantidad n, valores_[n - 1] and DENOMINACION_CANTIDAD[n - 1].
class CashCountForm : public Called<CashCountCall> {
public:
    CashCountForm() : Called(cashCountDef()), conteo_(C::def) {
        title = def().title;
        onForm(Event::Opened, [this] { opening(); });
        on("cmbCaja", Event::Click, [this](EventArgs&) { chooseBox(); });
        // accept reads the list's index when it needs the printer, so a choice has no work to do
        // here.
        on("cmbImpresoraCierre", Event::Click, [](EventArgs&) {});
        // Totals are made when a box is left, not on each key, so the amounts on the screen follow
        // the typing one step behind.
        on("txtCantidad", Event::LostFocus, [this](EventArgs&) { totalize(); });
        on("txtAdicional", Event::LostFocus, [this](EventArgs&) { totalize(); });
        on("txtCantidad", Event::KeyPress, [this](EventArgs& a) { countKey(a); });
        on("txtAdicional", Event::KeyPress, [this](EventArgs& a) { extraKey(a); });
        on("txtCantidad", Event::GotFocus, [this](EventArgs& a) { active_ = Active::Texto, indiceTexto_ = a.index; });
        on("txtAdicional", Event::GotFocus,
           [this](EventArgs& a) { active_ = Active::Adicional, indiceAdicional_ = a.index; });
        // Moving the focus to the amount box is what makes it the keypad's target, through that
        // box's GotFocus handler.
        on("btnAdicional", Event::Click, [this](EventArgs& a) {
            indiceAdicional_ = a.index;
            setFocus("txtAdicional", a.index);
        });
        on("btnDenominacion", Event::Click, [this](EventArgs& a) { toRow(a.index); });
        // The amount of a row is computed, so a focus landing on it is passed on to the pieces of
        // the same row.
        on("txtMonto", Event::GotFocus, [this](EventArgs& a) { toRow(a.index); });
        on("btnNumero", Event::Click, [this](EventArgs& a) { keypadKey(a.index); });
        on("btnBorrar", Event::Click, [this](EventArgs&) { withActive(keypadCorrect, true); });
        on("btnBorrarTodo", Event::Click, [this](EventArgs&) { withActive(keypadClear, false); });
        on("btnAceptar", Event::Click, [this](EventArgs&) { accept(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

    KeptItems keptItems() override {
        // Built once for all instances, which works because the entries hold member pointers that
        // keep applies to this object.
        static const std::vector<ItemBinding> items = {
            count("INDICE-TEXTO", &CashCountForm::indiceTexto_),
            carried(count("INDICE-ADICIONAL", &CashCountForm::indiceAdicional_)),
            carried(optionalText("CAJA-GLOBAL-EXTERNAL", &CashCountForm::shownBox_)),
            carried(flag("EXISTE-REGISTRO", &CashCountForm::existeRegistro_, "1", "0")),
            carried(text("IMPRESORA-PARA-CORTESXZ", &CashCountForm::closePrinter_)),
        };
        return keep(*this, items);
    }

private:
    Session& session() { return rt().session(); }

    // Opening: the denomination rows, the box and printer lists.
    void opening() {
        for (int n = 0; n < C::kEntries; ++n) clearEntry(n);
        loadDenominations();
        // Both lists are read before anything is reported, so trouble with the boxes does not keep
        // the printers from loading, and one readFailed call covers the two.
        FirstFailure failure;
        failure.keep(boxes_.fill(rt(), c("cmbCaja")));
        // The code and the caption are inserted at the same place in both lists, after the fill,
        // so that a list index still finds its code: with boxes 01 and 02 loaded, index 2 is code
        // "02".
        boxes_.codes.insert(boxes_.codes.begin(), "00");
        c("cmbCaja").items.insert(c("cmbCaja").items.begin(), kNinguna);
        failure.keep(loadPrinters());
        readFailed(rt(), failure.result);
        setFocus("cmbCaja");
        indiceTexto_ = 1;
    }

    void clearEntry(int n) {
        conteo_.setNum(C::DENOMINACION_CANTIDAD[size_t(n)], 0);
        conteo_.setNum(C::DENOMINACION_VALOR[size_t(n)], 0);
        conteo_.setNum(C::DENOMINACION_MONTO[size_t(n)], 0);
    }

    void loadDenominations() {
        valores_.clear();
        Record from(D::def);
        from.setText(D::CODIGO, "00");
        const ReadResult r = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& d) {
            // The sign is dropped, so a piece never counts as a negative value.
            valores_.push_back(d.num(D::VALOR).abs());
            // Taken after the push, so it is the row's control index: the first record gives 1.
            const int k = int(valores_.size());
            c("btnDenominacion", k).caption = cp1252ToUtf8(d.trimmed(D::NOMBRE));
            for (const char* name : {"btnDenominacion", "txtCantidad", "txtMonto"}) c(name, k).visible = true;
            // False ends the scan, here at the fourteenth record; there are no controls for more.
            return k < kRows;
        }).missingAsEmpty();
        readFailed(rt(), r);
    }

    ReadResult loadPrinters() {
        Control& list = c("cmbImpresoraCierre");
        list.items.clear();
        printers_.clear();
        Record from(I::def);
        from.setText(I::IMPRESORA, "000");
        return forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& p) {
            // Records with ESTATUS "1" are passed over, and the scan goes on. The others go into
            // printers_ and the list together, which keeps one index valid for both.
            if (p.text(I::ESTATUS) == "1") return true;
            printers_.emplace_back(p.text(I::IMPRESORA));
            list.items.push_back(cp1252ToUtf8(p.trimmed(I::NOMBRE)));
            return true;
        }).missingAsEmpty();
    }

    int rows() const { return int(valores_.size()); }

    // The box choice: loads the chosen box's saved count, totals it,
    // preselects its report printer and offers to delete the count.
    void chooseBox() {
        // Cleared first, so that each early return below leaves no box chosen and accept has
        // nothing to save.
        chosen_.reset();
        const Control& combo = c("cmbCaja");
        if (combo.listIndex <= 0 || size_t(combo.listIndex) >= boxes_.codes.size()) return;   // "<NINGUNA>"
        const std::string code = boxes_.codes[size_t(combo.listIndex)];
        // Set before the read and not cleared by a deletion, unlike chosen_, so it goes on naming
        // the last box selected.
        shownBox_ = code;
        conteo_.setText(C::CAJA, code);
        const ReadResult r = readRecord(rt().store(), conteo_).missingAsEmpty();
        if (readFailed(rt(), r)) return;
        existeRegistro_ = r.found();
        // Without a saved record, conteo_ may still hold the figures of the box chosen before;
        // they must go before anything is shown.
        if (!existeRegistro_) limpiaCampos();
        // The boxes have to be filled before totalize runs, because it reads them and writes
        // conteo_ anew. The totals shown are thus computed again from the saved pieces and the
        // denominations loaded now, not taken from the saved record.
        showSavedCount();
        totalize();
        preselectPrinter(code);
        chosen_ = code;

        if (existeRegistro_ && rt().ask("Desea Borrar el Conteo de Dinero?")) {
            eliminaConteoDinero(code);
            // The screen returns to "<NINGUNA>" whether or not the deletion worked;
            // eliminaConteoDinero has already told the cashier of a failure.
            chosen_.reset();
            Control& caja = c("cmbCaja");
            caja.listIndex = 0;
            caja.text = kNinguna;
            setFocus("cmbCaja");
            return;
        }
        focusFirstBox();
    }

    // LIMPIACAMPOS: every count entry and the nine amounts to zeros.
    void limpiaCampos() {
        // The key C::CAJA is left alone, so the emptied record still belongs to the box just
        // chosen.
        for (int n = 0; n < C::kEntries; ++n) clearEntry(n);
        for (int i = 0; i < kExtras; ++i) conteo_.setNum(extraField(i), 0);
        conteo_.setNum(C::EFECTIVO, 0);
        conteo_.setNum(C::TOTAL, 0);
    }

    // The saved pieces of every row in use (the rows beyond emptied) and the
    // saved extra amounts; a zero shows an empty box.
    void showSavedCount() {
        for (int n = 1; n <= kRows; ++n) {
            const Decimal pieces = n <= rows() ? conteo_.num(C::DENOMINACION_CANTIDAD[size_t(n - 1)]) : Decimal();
            c("txtCantidad", n).text = pieces.isZero() ? "" : std::to_string(pieces.toInt());
            // Rows in use keep their old amount for the moment; the totalize that chooseBox calls
            // next overwrites it.
            if (n > rows()) c("txtMonto", n).text.clear();
        }
        for (int i = 0; i < kExtras; ++i) {
            const Decimal amount = conteo_.num(extraField(i));
            // Written in the form totalize can read back: 1234.56 shows as "1.234,56", which
            // counts as the same amount.
            c("txtAdicional", i + 1).text = amount.isZero() ? "" : numericBoxText(amount);
        }
    }

    void preselectPrinter(const std::string& code) {
        Record caja(K::def);
        caja.setText(K::CAJA, code);
        const bool found = readRecord(rt().store(), caja).found();
        // A box record that is not found gives "000".
        const std::string printer = found ? std::string(caja.text(K::IMPRESORA_CIERRE)) : "000";
        Control& list = c("cmbImpresoraCierre");
        // The first printer is the fallback when no code matches. With printers 001, 002 and 003,
        // code "002" selects index 1, while "009" leaves index 0; an empty list gives -1 and a
        // blank text.
        list.listIndex = printers_.empty() ? -1 : 0;
        for (size_t i = 0; i < printers_.size(); ++i)
            if (printers_[i] == printer) list.listIndex = int(i);
        list.text = list.listIndex >= 0 ? list.items[size_t(list.listIndex)] : "";
        // The printer of the box's X and Z reports, as the close takes it.
        Record serves;
        // Read after the list is set, so a failure here keeps the printer shown and leaves
        // closePrinter_ as it was.
        if (readFailed(rt(), closeReportsBox(rt().store(), caja, serves))) return;
        closePrinter_ = closeReportsPrinter(serves);
    }

    // ELIMINARCONTEODINERO: deletes the saved count of box `code`.
    void eliminaConteoDinero(const std::string& code) {
        auto file = rt().store().connect(C::def);
        file->open(OpenMode::InputOutput);
        Record saved(C::def);
        saved.setText(C::CAJA, code);
        const ReadResult r = readRecord(*file, saved);
        const char* const problem = "Problemas al eliminar conteo dinero!";
        // A count that is not found is no failure: nothing is removed and no message appears.
        std::string failed = r.failed() ? failureMessage(r, problem) : "";
        if (r.found()) {
            file->remove(saved);
            // The status is taken right after the removal, before close can put its own in its
            // place.
            if (!file->ok()) failed = failureMessage(*file, problem);
        }
        file->close();
        // Shown after the close, so the file is not held open while the message waits for an
        // answer.
        if (!failed.empty()) rt().message(failed, "Ludramek", MsgIcon::Stop);
    }

    // With no denominations loaded every pieces box is hidden, so the extra amounts are the place
    // to start.
    void focusFirstBox() {
        if (rows() > 0)
            setFocus("txtCantidad", 1);
        else
            setFocus("txtAdicional", 1);
    }

    // TOTALIZARCONTEODINERO over the boxes of the loaded rows.
    void totalize() {
        CountBoxes b;
        // rows() is the size of valores_, so the pieces and the values passed on always have the
        // same length.
        for (int n = 1; n <= rows(); ++n) b.cantidades.push_back(c("txtCantidad", n).text);
        b.valores = valores_;
        for (int i = 0; i < kExtras; ++i) b.adicionales[size_t(i)] = c("txtAdicional", i + 1).text;
        // Converts the foreign currency for the total: 10 at a factor of 35,50 shows as 10,00 in
        // lblDivisas but adds 355,00 to lblTotal.
        b.factorDivisa1 = session().regEmpPar.num(layout::EMPRESAS::FACTOR_DIVISA_1);
        // Fills the entries and totals of conteo_ and returns the amount of each row. Amounts are
        // cut to cents before they are added, so 3 pieces of 0,125 make 0,37. The fixed fund is
        // taken off the cash: 100,00 counted against a fund of 150,00 gives -50,00.
        const CountTotals totals = totalizeCount(conteo_, b);
        for (size_t k = 0; k < totals.rows.size(); ++k) c("txtMonto", int(k) + 1).text = shown(totals.rows[k]);
        for (const TotalLabel& t : kTotals) c(t.name).text = shown(conteo_.num(*t.field));
        // Assigned on every run, so the next totalling without a refusal opens the way for accept
        // again.
        refused_ = totals.refused();
        if (!refused_) return;
        // What the count cannot keep counts as none: its box is emptied, as
        // the totals already show it, and gets the focus back.
        rt().message(kAmountTooLarge);
        // Extra counts from 0 and the controls from 1.
        const int divisas = int(Extra::Divisas) + 1;
        if (totals.divisasRefused) c("txtAdicional", divisas).text.clear();
        // Emptied before the focus moves, so that a totalling set off by the move finds nothing
        // left to refuse.
        for (size_t k : totals.refusedRows) c("txtCantidad", int(k) + 1).text.clear();
        // When rows and the foreign currency are both refused, the first refused row gets the
        // focus.
        if (!totals.refusedRows.empty())
            setFocus("txtCantidad", int(totals.refusedRows.front()) + 1);
        else
            setFocus("txtAdicional", divisas);
    }

    void countKey(EventArgs& a) {
        if (a.keyCode == keys::Escape) {
            close();
        } else if (a.keyCode == keys::Enter) {
            a.keyCode = 0;
            // Compared with the loaded rows, not with kRows: with 12 denominations, Enter in row
            // 12 goes to the first extra amount and not to the hidden row 13.
            if (a.index < rows())
                setFocus("txtCantidad", a.index + 1);
            else
                setFocus("txtAdicional", 1);
        }
    }

    void extraKey(EventArgs& a) {
        if (a.keyCode == keys::Escape) {
            close();
        } else if (a.keyCode == keys::Enter) {
            a.keyCode = 0;
            // Enter in the last extra amount goes straight to Aceptar and passes over the printer
            // list.
            if (a.index < kExtras)
                setFocus("txtAdicional", a.index + 1);
            else
                setFocus("btnAceptar");
        }
    }

    void toRow(int n) {
        indiceTexto_ = n;
        setFocus("txtCantidad", n);
    }

    // The box the keypad edits; nullptr before a count or extra box had the focus.
    Control* activeBox() {
        // The indexes are also bound as kept items, so their range is checked before they pick a
        // control.
        if (active_ == Active::Texto && indiceTexto_ >= 1 && indiceTexto_ <= kRows) return &c("txtCantidad", indiceTexto_);
        if (active_ == Active::Adicional && indiceAdicional_ >= 1 && indiceAdicional_ <= kExtras)
            return &c("txtAdicional", indiceAdicional_);
        return nullptr;
    }

    void keypadKey(int index) {
        if (index < 1 || index > 11) return;
        const std::string caption = c("btnNumero", index).caption;
        // The first character of the caption is what gets typed: key 10 adds "0" and key 11 adds
        // ",". An empty caption would add a blank.
        withActive([&](Control& box) { keypadAppend(box, caption.empty() ? ' ' : caption[0]); }, true);
    }

    // Applies a keypad edit to the active box and does nothing when there is none. With refocus
    // the box takes the focus back, so typing can go on there and leaving it totals the edit.
    template <class Edit>
    void withActive(Edit edit, bool refocus) {
        Control* box = activeBox();
        if (!box) return;
        edit(*box);
        if (refocus) setFocus(box->name(), box->index());
    }

    // Aceptar: saves the chosen box's count, then offers to print it.
    void accept() {
        if (!chosen_) {
            rt().message("Seleccione la caja a contar!", "Ludramek", MsgIcon::Exclamation);
            setFocus("cmbCaja");
            return;
        }
        if (refused_) return;   // the box left on the way here was refused: the cashier types it again
        // The key is set again from chosen_, which ties the record to the box accepted here.
        conteo_.setText(C::CAJA, *chosen_);
        // The report's printer is read before the count is saved: one that
        // cannot be read ends the step with nothing saved.
        Record printer(I::def);
        const Control& list = c("cmbImpresoraCierre");
        bool found = false;
        // With no printer selected the count is still saved, and found stays false for the
        // printing below.
        if (list.listIndex >= 0 && size_t(list.listIndex) < printers_.size()) {
            printer.setText(I::IMPRESORA, printers_[size_t(list.listIndex)]);
            const ReadResult read = readRecord(rt().store(), printer);
            if (readFailed(rt(), read.missingAsEmpty())) return;
            found = read.found();
        }
        // save has already shown its own message when it returns false.
        if (!save()) return;
        existeRegistro_ = true;
        rt().message("Conteo actualizado correctamente!", "Ludramek", MsgIcon::Exclamation);
        if (!rt().ask("Desea Imprimir el Conteo de Dinero?")) return;
        // The count is committed by now and stays so whatever becomes of the report.
        rt().keep("El conteo de dinero de la caja " + *chosen_ + " quedó grabado.");

        const auto report = rt().call<BoxReportCall>("FRMREPCONTARDINERO", {.cashBox = *chosen_});
        // Without a written report there is no file to send to the printer.
        if (!report || !report->written) return;
        printReport(rt(), kCountReportFile, found ? printer.text(I::COMANDO) : "",
                    found ? printer.text(I::COMANDO_FINAL) : "");
    }

    // Writes the count when the box has none in the file, rewrites it
    // otherwise, in one unit of work.
    bool save() {
        Store& store = rt().store();
        auto file = store.connect(C::def);
        file->open(OpenMode::InputOutput);
        auto [work, failure] = beginWork(store);
        if (!work) {
            rt().message(failure, "Ludramek", MsgIcon::Stop);
            return false;
        }
        Record saved(C::def);
        saved.setText(C::CAJA, *chosen_);
        // A failed open is turned into a read result, so it skips the read and takes the same
        // error path as a failed one.
        const ReadResult r = file->ok() ? readRecord(*file, saved) : readResultOf(*file);
        const char* const problem =
            r.found() ? "Problemas al conteo de dinero!" : "Problemas al agregar conteo de dinero!";
        std::string failed = r.failed() ? failureMessage(r, problem) : "";
        if (failed.empty()) {
            // The file decides, not existeRegistro_, because the record may have come or gone
            // since the box was chosen. A second Aceptar finds the record written by the first and
            // rewrites it.
            if (r.found())
                file->rewrite(conteo_);
            else
                file->write(conteo_);
            // Checked before the commit, so a refused write never reaches it.
            if (!file->ok())
                failed = failureMessage(*file, problem);
            else if (!work->commit())   // an uncommitted unit is undone
                failed = failureMessage(*work, problem);
        }
        // Ends the unit of work before the file is closed and before the message waits for the
        // cashier; after a failure, this is where the change is undone.
        work.reset();
        file->close();
        if (!failed.empty()) rt().message(failed, "Ludramek", MsgIcon::Stop);
        return failed.empty();
    }

    // The count as of the last totalling, and the record that save writes.
    Record conteo_;
    std::vector<Decimal> valores_;       // ARREGLO: one piece of each row
    std::vector<std::string> printers_;  // printer codes, as cmbImpresoraCierre lists them
    CashBoxList boxes_;                  // cmbCaja's codes, "00" for "<NINGUNA>"
    std::optional<std::string> chosen_;  // the box whose count the screen holds
    Shared<std::optional<std::string>> shownBox_;  // the box last chosen in cmbCaja (CAJA-GLOBAL-EXTERNAL)
    Shared<bool> existeRegistro_ = false;
    Shared<Item<2>> closePrinter_;   // IMPRESORA-PARA-CORTESXZ
    bool refused_ = false;               // the last totalling refused a box
    Active active_ = Active::None;
    // Control indexes of the boxes last entered; activeBox uses the one that active_ points to.
    Shared<int> indiceTexto_ = 1, indiceAdicional_ = 1;

};

} // namespace

// The form class is local to this source, so callers create it here and handle it as a Form.
std::unique_ptr<Form> makeCashCountForm() { return std::make_unique<CashCountForm>(); }

} // namespace ludramek
