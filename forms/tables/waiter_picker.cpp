/*
 * Builds the waiter selection screen and runs it for two different calls, a new order's waiter
 * choice and a change of waiter, with the policy deciding which request and answer are used.
 * Opening fills the buttons from the waiter records; a button click or Enter in the code box then
 * stores a three-character code in the answer and hands it to one shared check. That check reads
 * the record again, may ask for the waiter's key, and may open the order screen before closing. A
 * missing or inactive waiter leaves the screen open for another try, while a refused key closes
 * it.
 */
#include "forms/tables/waiter_picker.h"
#include "app/calls/common.h"
#include "app/calls/orders.h"
#include "app/calls/tables.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/common/button_caption.h"
#include "forms/common/screen_units.h"
#include <array>
#include <cctype>

namespace ludramek {

namespace W = layout::MESONEROS;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;

namespace {
// Seven columns by seven rows: the coordinate tables in waiterPickerDef and the size of codes_
// both depend on this number, so a larger value needs more entries in xs or ys.
constexpr int kButtons = 49;
}

std::string waiterCaption(std::string_view code, std::string_view name30, bool withCode) {
    // substr starts at 0, so a code shorter than three characters, even an empty one, is taken as
    // it is and does not throw.
    return withCode ? wordCaption(name30, code.substr(0, 3)) : wordCaption(name30);
}

// Reads only the leading run of digits after trimming: "7" gives "007", "12a4" gives "012", and
// "a12" gives "000" because the run is empty.
std::string codeBoxWaiter(std::string_view boxText) {
    std::string_view t = trim(boxText);
    size_t n = 0;
    while (n < t.size() && std::isdigit(static_cast<unsigned char>(t[n]))) ++n;
    std::string digits(t.substr(0, n));
    // Keeps the last three digits, so "1234" becomes "234". The padding below relies on this cut:
    // with more than three digits the unsigned subtraction would wrap around.
    if (digits.size() > 3) digits = digits.substr(digits.size() - 3);
    return std::string(3 - digits.size(), '0') + digits;
}

// Skips every character that is not a digit instead of stopping at it, so "  7" gives 7 and blanks
// give 0.
int traidoValue(std::string_view traido) {
    int v = 0;
    for (char ch : traido)
        if (std::isdigit(static_cast<unsigned char>(ch))) v = v * 10 + (ch - '0');
    return v;
}

FormDef waiterPickerDef(const std::string& name, const std::string& title) {
    FormDef d;
    d.name = name;
    d.title = title;
    d.width = px(720);
    d.height = px(535);
    d.controls.push_back({.name = "ImgFondo", .kind = ControlKind::Picture,
                          .left = 0, .top = 0, .width = px(720), .height = px(535)});
    const int xs[] = {2, 104, 206, 308, 410, 512, 614};
    const int ys[] = {3, 66, 129, 192, 254, 316, 378};
    // Indexes run from 1 and fill the grid row by row: button 9 has offset 8, so column 8 % 7 = 1
    // and row 8 / 7 = 1, which puts it at 104, 66. All start hidden until opening() finds a waiter
    // for them.
    for (int i = 1; i <= kButtons; ++i) {
        d.controls.push_back({.name = "mesonero", .index = i, .kind = ControlKind::Button,
                              .left = px(xs[(i - 1) % 7]), .top = px(ys[(i - 1) / 7]),
                              .width = px(100), .height = px(60), .fontSize = 8, .bold = true,
                              .tabIndex = i, .visible = false});
    }
    d.controls.push_back({.name = "CmStatic1", .kind = ControlKind::Static,
                          .left = px(4), .top = px(452), .width = px(130), .height = px(24),
                          .caption = "Codigo Mesonero:", .fontSize = 10, .bold = true,
                          .back = colors::White});
    d.controls.push_back({.name = "txtMesonero", .kind = ControlKind::TextBox,
                          .left = px(4), .top = px(481), .width = px(60), .height = px(40),
                          .tooltip = "Escriba el código del mesonero", .fontSize = 16, .bold = true,
                          .back = colors::White, .tabIndex = 50, .maxLength = 3});
    d.controls.push_back({.name = "btnConsultar", .kind = ControlKind::Button,
                          .left = px(70), .top = px(478), .width = px(70), .height = px(48),
                          .tooltip = "Presione para consultar (F1)", .tabIndex = 51});
    d.controls.push_back({.name = "btnSalir", .kind = ControlKind::Button,
                          .left = px(516), .top = px(456), .width = px(196), .height = px(72),
                          .caption = "SALIR\n(ESC)",
                          .tooltip = "Presiones para salir de escoger mesonero", .fontSize = 14,
                          .bold = true, .tabIndex = 52});
    return d;
}

namespace {

class WaiterPicker : public Form {
public:
    WaiterPicker(FormDef definition, WaiterPickerPolicy policy) : Form(std::move(definition)), policy_(std::move(policy)) {
        onForm(Event::Opened, [this] { opening(); });
        on("mesonero", Event::Click, [this](EventArgs& a) { chooseButton(a.index); });
        on("txtMesonero", Event::KeyPress, [this](EventArgs& a) { codeKey(a.keyCode); });
        on("btnConsultar", Event::Click, [this](EventArgs&) { lookUp(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

    // The kind must agree with the request and answer types used below, which is why all of them
    // branch on changes().
    const CallKind* callKind() const override {
        return changes() ? &WaiterChangeCall::kind() : &WaiterChoiceCall::kind();
    }

private:
    bool changes() const { return policy_.answers == WaiterPickerPolicy::Answers::Change; }
    const TableInUse& table() const {
        return changes() ? request<WaiterChangeCall>().table : request<WaiterChoiceCall>().table;
    }
    // Whether an accepted waiter opens the order screen FRMPEDIDOS.
    bool opensOrder() const {
        return !changes() || request<WaiterChangeCall>().origin != OptionsCall::Origin::Order;
    }
    // The waiter chosen so far, handed back by both screens.
    void setWaiter(const std::string& code) {
        waiter_ = code;
        if (changes())
            answer<WaiterChangeCall>().waiter = code;
        else
            answer<WaiterChoiceCall>().waiter = code;
    }

    // Fills one button per active waiter, in code order, up to 49.
    void opening() {
        // MESONERO-LECTURA is answered once a waiter is tried (the change
        // hands back the one it was given until then).
        waiter_ = changes() ? request<WaiterChangeCall>().waiter.str() : request<WaiterChoiceCall>().waiter.str();
        const Session& s = rt().session();
        if (!changes() && !s.regEmpPar.trimmed(E::IMAGEN_FONDO).empty())
            c("ImgFondo").picture = campoPicture(rt(), s.regEmpPar.text(E::IMAGEN_FONDO));
        c("btnConsultar").picture = campoPicture(rt(), "BUSCAR.BMP");
        for (int i = 1; i <= kButtons; ++i) {
            // Button i keeps its code at codes_[i - 1]. Resetting every slot and hiding every
            // button first means only those filled by the read below are shown.
            codes_[i - 1] = "000";
            c("mesonero", i).visible = false;
        }
        const bool withCode = s.regEmpPar.sw(E::CODIGO_EN_BOTON_MESONERO) == 1;
        Record from(W::def);
        // The lowest three-digit code, so the not-less start takes in the waiters from the
        // beginning of the code order.
        from.setText(W::CODIGO, "000");
        int i = 1;
        const ReadResult read = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& w) {
            // Returning true goes on to the next record without advancing i, so inactive waiters
            // leave no gaps among the buttons.
            if (w.sw(W::ESTADO) == 1) return true;
            codes_[i - 1] = std::string(w.text(W::CODIGO));
            Control& b = c("mesonero", i);
            b.caption = waiterCaption(w.text(W::CODIGO), w.text(W::NOMBRE), withCode);
            b.visible = true;
            // Stops the read once the grid is full: after button 49 is filled, i becomes 50 and
            // the result is false.
            return ++i <= kButtons;
        });
        readFailed(rt(), read.missingAsEmpty());
        // For a user with this switch on, the look-up is disabled and the code box is read-only,
        // which leaves the buttons as the way to choose.
        const bool noLookUp = s.regUsrPar.sw(U::NO_BUSCA_CODIGO) == 1;
        c("btnConsultar").enabled = !noLookUp;
        c("txtMesonero").readOnly = noLookUp;
        setFocus("txtMesonero");
    }

    void chooseButton(int i) {
        if (i < 1 || i > kButtons) return;
        // Must be saved before setWaiter overwrites waiter_, since selectWaiter may need to put it
        // back.
        previous_ = waiter_;
        setWaiter(codes_[i - 1]);
        selectWaiter();
    }

    void codeKey(int key) {
        if (key == keys::Escape) {
            close();
        } else if (key == keys::Enter) {
            previous_ = waiter_;
            setWaiter(codeBoxWaiter(c("txtMesonero").text));
            selectWaiter();
            // Runs whatever selectWaiter decided, even after it called close(); when the screen
            // stays open, the box is empty and ready for the next code.
            c("txtMesonero").text.clear();
            setFocus("txtMesonero");
        }
    }

    // The look-up only fills the code box; Enter then chooses.
    void lookUp() {
        const auto a = rt().call<WaiterLookupCall>();
        if (!a) return;
        // Going through a number drops blanks and leading zeros, so "007" shows as "7";
        // codeBoxWaiter pads it back to "007" on Enter.
        c("txtMesonero").text = std::to_string(traidoValue(a->waiter.view()));
        setFocus("txtMesonero");
    }

    // SELECCIONARMESONERO: the waiter chosen.
    void selectWaiter() {
        // Works on waiter_, which the caller has already set. The record is read afresh, so a
        // waiter deactivated since the buttons were filled is turned down here.
        Record w(W::def);
        w.setText(W::CODIGO, waiter_);
        const ReadResult read = readRecord(rt().store(), w);
        const bool returnsOnly = !opensOrder();
        // Tested before found(), so a read error is not also reported as a waiter who does not
        // exist. Returning without close() keeps the screen open.
        if (readFailed(rt(), read.missingAsEmpty())) {
            if (returnsOnly) setWaiter(previous_);
            return;
        }
        if (!read.found() || w.sw(W::ESTADO) == 1) {
            rt().message("Mesonero no existe o está desactivado!");
            if (returnsOnly) setWaiter(previous_);
            return;
        }
        bool accepted = true;
        // The key is asked for only when the waiter has one and the current user's switch is not
        // zero; otherwise the waiter is accepted at once.
        if (!w.trimmed(W::CLAVE).empty() && rt().session().regUsrPar.sw(U::PIDE_CLAVE_MESONERO) != 0) {
            const auto key = rt().call<WaiterKeyCall>({.waiter = waiter_});
            // A key call that comes back without an answer counts as a refusal.
            accepted = key && key->accepted;
        }
        if (accepted) {
            if (!returnsOnly) openOrder();
        } else if (changes()) {
            // Unlike the failures above, a refused key restores the earlier waiter for every
            // change, including one that would have opened the order, because the screen closes
            // next and its answer goes back to the caller.
            setWaiter(previous_);
        }
        close();
    }

    // The order of the table for the waiter chosen, on the caller's dining
    // area; both screens hand back the area the order screen left.
    void openOrder() {
        // The area comes from the request, and the answer's area is written only if the order call
        // returns an answer.
        const int area = changes() ? request<WaiterChangeCall>().area : request<WaiterChoiceCall>().area;
        const auto order = rt().call<OrderCall>({.table = table(), .waiter = waiter_, .area = area});
        if (!order) return;
        if (changes()) answer<WaiterChangeCall>().area = order->area;
        else answer<WaiterChoiceCall>().area = order->area;
    }

    WaiterPickerPolicy policy_;
    std::array<std::string, kButtons> codes_;
    // previous_ is valid only during one choice: chooseButton and codeKey set it just before
    // changing waiter_, and selectWaiter reads it.
    std::string waiter_, previous_;   // MESONEROS.CODIGO, 3 characters
};

} // namespace

std::unique_ptr<Form> makeWaiterPicker(FormDef def, WaiterPickerPolicy policy) {
    return std::make_unique<WaiterPicker>(std::move(def), std::move(policy));
}

} // namespace ludramek
