#include "forms/access/reference_value.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/store.h"
#include "forms/common/numeric_box.h"
#include "forms/common/read_problem.h"
#include <array>

namespace ludramek {

namespace E = layout::EMPRESAS;

namespace {

struct Amount {
    const char* box;
    const Field* field;
};
// The three amounts in the order they are stored.
const std::array<Amount, 3> kAmounts = {{
    {"txtVr", &E::VALOR_REFERENCIAL},
    {"txtFc", &E::FACTOR_DIVISA_1},
    {"txtFc2", &E::FACTOR_DIVISA_2},
}};

// A typed amount as the record keeps it: no sign, two decimals cut, the nine
// lowest integer digits.
Decimal storedAmount(const Decimal& typed) {
    return typed.abs().truncated(2).dropHighDigits(9).withScale(2);
}

} // namespace

FormDef ReferenceValueForm::definition() {
    FormDef d;
    d.name = "frmVr";
    d.title = "Valor Referencial";
    d.width = 6300;
    d.height = 3900;
    auto label = [](const char* name, const char* caption, int top) {
        ControlDef c;
        c.name = name;
        c.kind = ControlKind::Label;
        c.caption = caption;
        c.left = 240; c.top = top; c.width = 2400; c.height = 495;
        c.fontSize = 12; c.bold = true;
        return c;
    };
    auto box = [](const char* name, const char* tooltip, int top, int tab) {
        ControlDef c;
        c.name = name;
        c.kind = ControlKind::TextBox;
        c.tooltip = tooltip;
        c.left = 2760; c.top = top; c.width = 3240; c.height = 495;
        c.fontSize = 14; c.bold = true;
        c.back = colors::White;
        c.maxLength = 16;
        c.tabIndex = tab;
        return c;
    };
    d.controls.push_back(label("lblCaja3", "V. Referencia:", 240));
    d.controls.push_back(box("txtVr", "Introduzca el nuevo valor referencial", 240, 0));
    d.controls.push_back(label("lblCaja4", "F. Cambio Div. 1:", 900));
    d.controls.push_back(box("txtFc", "Introduzca el nuevo factor de cambio", 900, 1));
    d.controls.push_back(label("lblCaja5", "F. Cambio Div. 2:", 1560));
    d.controls.push_back(box("txtFc2", "Introduzca el nuevo factor de cambio divisas 2", 1560, 2));

    ControlDef update;
    update.name = "btnActualizar";
    update.caption = "Actualizar";
    update.tooltip = "Presione para guardar los nuevos valores";
    update.left = 1200; update.top = 2400; update.width = 2280; update.height = 855;
    update.fontSize = 12; update.bold = true;
    update.tabIndex = 3;
    d.controls.push_back(update);

    ControlDef leave = update;
    leave.name = "btnSalir";
    leave.caption = "&Salir";
    leave.tooltip = "Presione para salir sin guardar";
    leave.left = 3720;
    leave.tabIndex = 4;
    d.controls.push_back(leave);
    return d;
}

ReferenceValueForm::ReferenceValueForm() : Form(definition()) {
    onForm(Event::Opened, [this] { opening(); });
    on("txtVr", Event::KeyPress, [this](EventArgs& a) { keyPress(a, "txtFc"); });
    on("txtFc", Event::KeyPress, [this](EventArgs& a) { keyPress(a, "txtFc2"); });
    on("txtFc2", Event::KeyPress, [this](EventArgs& a) { keyPress(a, "btnActualizar"); });
    on("btnActualizar", Event::KeyPress, [this](EventArgs& a) { keyPress(a, nullptr); });
    on("btnSalir", Event::KeyPress, [this](EventArgs& a) { keyPress(a, nullptr); });
    on("btnActualizar", Event::Click, [this](EventArgs&) { store(); });
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
}

// Enter in a box moves on to the next control and is used up there, so that
// it never stores by itself, not even when it lands on Actualizar; Escape
// leaves without storing. Enter on a button is the button's own.
void ReferenceValueForm::keyPress(EventArgs& a, const char* nextOnEnter) {
    if (a.keyCode == keys::Escape) {
        close();
    } else if (a.keyCode == keys::Enter && nextOnEnter) {
        setFocus(nextOnEnter);
    }
}

// Shows the amounts the file holds now (what any workstation stored last),
// not this workstation's copy.
void ReferenceValueForm::opening() {
    Record empresa(E::def);
    empresa.setText(E::CODIGO, "1");
    const ReadResult read = readRecord(rt().store(), empresa);
    if (read.outcome != ReadOutcome::FileMissing) readFailed(rt(), read);
    const bool found = read.found();
    for (const Amount& a : kAmounts)
        setNumber(c(a.box), found ? empresa.num(*a.field) : Decimal(0, 2));
    setFocus("txtVr");
}

void ReferenceValueForm::store() {
    // Every box must hold an amount before anything is read or written.
    std::array<Decimal, 3> typed;
    for (size_t i = 0; i < kAmounts.size(); ++i) {
        auto v = number(c(kAmounts[i].box));
        if (!v) {
            rt().message("Monto inválido! Escriba el monto con coma decimal, por ejemplo 1.234,56",
                         "Ludramek", MsgIcon::Exclamation);
            setFocus(kAmounts[i].box);
            return;
        }
        // The record holds nine integer digits: a larger amount would lose
        // its high digits and store a different factor without a word.
        if (v->abs() >= Decimal::integer(1000000000)) {
            rt().message("Monto muy grande! El máximo es 999.999.999,99", "Ludramek",
                         MsgIcon::Exclamation);
            setFocus(kAmounts[i].box);
            return;
        }
        typed[i] = storedAmount(*v);
    }

    Record empresa(E::def);
    empresa.setText(E::CODIGO, "1");
    auto file = rt().store().connect(E::def);
    file->open(OpenMode::InputOutput);
    const ReadResult read = file->ok() ? readRecord(*file, empresa) : readResultOf(*file);
    if (!read.found()) {
        file->close();
        switch (read.outcome) {
        case ReadOutcome::Locked:
            rt().message("Empresas está siendo actualizada en otra caja, intente de nuevo!", "Ludramek",
                         MsgIcon::Exclamation);
            break;
        case ReadOutcome::Damaged: readFailed(rt(), read); break;
        default: rt().message("Error en Empresas", "Ludramek", MsgIcon::Stop);
        }
        return;
    }

    for (size_t i = 0; i < kAmounts.size(); ++i) empresa.setNum(*kAmounts[i].field, typed[i]);
    file->rewrite(empresa);
    if (file->ok()) {
        // Only what the file took is used from now on by this workstation.
        Record& mine = rt().session().regEmpPar;
        for (size_t i = 0; i < kAmounts.size(); ++i) mine.setNum(*kAmounts[i].field, typed[i]);
    } else {
        rt().message(failureMessage(*file, "Problemas al actualizar EMPRESAS!"), "Ludramek", MsgIcon::Stop);
    }
    file->close();
    close();
}

} // namespace ludramek
