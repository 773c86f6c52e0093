// frmDescuentoTotal (FRMDESCUENTOTOTAL): the discount or surcharge
// percentage of the whole order of the table it is given. Answers "applied"
// once the order's lines were looked at (not on leaving, nor when nothing
// could be changed). The boxes take 0 to 99,99; anything else is refused
// with a message and the dialog stays open.
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "data/text1252.h"
#include "forms/common/numeric_box.h"
#include "forms/lines/dialogs.h"
#include "sales/total_discount.h"

namespace ludramek {

namespace {

// A percentage typed in one of the dialog's boxes ("15", "14,5", "99,99";
// empty is zero); nullopt for anything else, 100 and above included.
std::optional<Decimal> typedPercentage(std::string_view text) {
    const Decimal hundred = Decimal::integer(100);
    const auto value = parseNumericBox(text);
    // The last condition refuses more than two decimals: 12,345 brought to two decimals no longer
    // equals what was typed, while 12,5 becomes 12.50 and still compares equal. The upper bound is
    // exclusive, so 99,99 is the largest value that passes.
    if (!value || value->isNegative() || *value >= hundred || value->withScale(2) != *value) return std::nullopt;
    return value->withScale(2);
}

FormDef discountDef() {
    FormDef d;
    d.name = "frmDescuentoTotal";
    d.title = "Descuento (%)";
    d.width = 5400;
    d.height = 4200;
    auto label = [&](const char* name, const char* caption, int top) {
        d.controls.push_back(ControlDef{.name = name, .kind = ControlKind::Label, .left = 240, .top = top,
                                        .width = 2400, .height = 600, .caption = caption, .fontSize = 14,
                                        .bold = true});
    };
    auto box = [&](const char* name, const char* tooltip, int top, int tab) {
        // Five characters are just enough for the longest normal entry, 99,99; the range itself is
        // checked by typedPercentage when the user applies.
        d.controls.push_back(ControlDef{.name = name, .kind = ControlKind::TextBox, .left = 2760, .top = top,
                                        .width = 2280, .height = 720, .tooltip = tooltip, .fontSize = 18,
                                        .bold = true, .back = colors::White, .tabIndex = tab, .maxLength = 5});
    };
    label("lblCaja3", "Descuento (%)", 360);
    box("txtDescuento", "Introduzca el porcentaje de descuento", 240, 0);
    label("lblCaja4", "Recargo (%)", 1320);
    box("txtRecargo", "Introduzca el porcentaje de recargo", 1200, 1);
    d.controls.push_back(ControlDef{.name = "btnAplicar", .kind = ControlKind::Button, .left = 240, .top = 2280,
                                    .width = 2280, .height = 1080, .caption = "Aplicar",
                                    .tooltip = "Presione para aplicar el descuento", .fontSize = 14, .bold = true,
                                    .tabIndex = 2});
    d.controls.push_back(ControlDef{.name = "btnSalir", .kind = ControlKind::Button, .left = 2760, .top = 2280,
                                    .width = 2280, .height = 1080, .caption = "&Salir",
                                    .tooltip = "Presione para salir sin seleccionar producto", .fontSize = 14,
                                    .bold = true, .tabIndex = 3});
    return d;
}

// Enter walks the focus from discount to surcharge to the apply button, and nothing is checked on
// the way: both boxes are read only in apply(). That method is also the one place where the answer
// can become true.
class TotalDiscountDialog : public Called<TotalDiscountCall> {
public:
    TotalDiscountDialog() : Called(discountDef()) {
        // The answer is set at opening so that closing by Escape or btnSalir, neither of which
        // touches it, answers false.
        onForm(Event::Opened, [this] {
            answer().applied = false;   // "NO" until lines change
            setFocus("txtDescuento");
        });
        on("txtDescuento", Event::KeyPress, [this](EventArgs& a) { key(a, "txtRecargo"); });
        on("txtRecargo", Event::KeyPress, [this](EventArgs& a) { key(a, "btnAplicar"); });
        // The empty `next` means Enter moves nowhere from a button; here key() acts on Escape
        // alone.
        on("btnAplicar", Event::KeyPress, [this](EventArgs& a) { key(a, ""); });
        on("btnSalir", Event::KeyPress, [this](EventArgs& a) { key(a, ""); });
        on("btnAplicar", Event::Click, [this](EventArgs&) { apply(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

private:
    // Enter moves on to `next`; Escape leaves.
    void key(EventArgs& a, const char* next) {
        // The key code is cleared only when the key was acted on. Enter with an empty `next` falls
        // through both branches and keeps its code.
        if (a.keyCode == keys::Escape) {
            a.keyCode = 0;
            close();
        } else if (a.keyCode == keys::Enter && *next) {
            a.keyCode = 0;
            setFocus(next);
        }
    }

    void apply() {
        const auto discount = typedPercentage(utf8ToCp1252(c("txtDescuento").text));
        const auto surcharge = typedPercentage(utf8ToCp1252(c("txtRecargo").text));
        // Both boxes are parsed before anything is written, so one bad entry stops the whole
        // change. When both are wrong the focus goes to the discount box first.
        if (!discount || !surcharge) {
            rt().message("Porcentaje inválido: escriba de 0 a 99,99!");
            setFocus(discount ? "txtRecargo" : "txtDescuento");
            return;
        }
        // Two percentages above zero pass the checks above; it is applyTotalDiscount that turns
        // them down, with a problem text. Unlike a badly typed entry, that message is followed by
        // closing the dialog.
        const DiscountResult r = applyTotalDiscount(rt().store(), request().table.view(), *discount, *surcharge);
        // `applied` can be true for a table without lines, where the percentages are still written
        // to the header, so lineFound is required as well.
        if (r.applied && r.lineFound) answer().applied = true;
        if (!r.problem.empty()) rt().message(r.problem);
        close();
    }
};

} // namespace

std::unique_ptr<Form> makeTotalDiscountDialog() { return std::make_unique<TotalDiscountDialog>(); }

} // namespace ludramek
