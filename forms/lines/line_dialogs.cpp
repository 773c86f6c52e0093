// frmRepetirRenglon (FRMREPETIRRENGLON) answers the number of the line whose
// product the order screen adds again (0: none); frmReducirRenglon
// (FRMREDUCIRRENGLON) takes one unit off a line of the table it is given
// itself. Both take the number's last three integer digits.
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "forms/common/read_problem.h"
#include "forms/lines/dialogs.h"
#include "forms/lines/keypad_dialog.h"
#include "forms/lines/reduce_line.h"

namespace ludramek {

namespace {

KeypadLayout lineLayout(std::string formName, std::string title) {
    return KeypadLayout{.formName = std::move(formName), .title = std::move(title), .heading = "Renglón",
                        .box = "txtRenglon", .boxTooltip = "Escriba el renglón a eliminar",
                        .typedMaximum = 3, .workingPositions = 12, .backspaceCaption = "Borrar"};
}

class RepeatLineDialog : public CalledKeypad<RepeatLineCall> {
public:
    RepeatLineDialog() : Called(lineLayout("frmRepetirRenglon", "Repetir Renglón")) {
        on("btnAceptar", Event::Click, [this](EventArgs&) {
            const std::string text = boxText();
            // Zero means no line. A blank box gives it, and so do letters or a keyed 1000, whose
            // last three digits are 000.
            answer().line = blankText(text) ? 0 : keypadLineNumber(text);
            close();
        });
        // Closes without writing to answer(), so the line keeps its starting value, which the
        // caller must take as no line.
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }
};

class ReduceLineDialog : public CalledKeypad<ReduceLineCall> {
public:
    ReduceLineDialog() : Called(lineLayout("frmReducirRenglon", "Reducir Renglón")) {
        on("btnAceptar", Event::Click, [this](EventArgs&) { accept(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

private:
    void accept() {
        const ReduceResult r =
            reduceLine(rt().store(), request().table.view(), keypadLineNumber(boxText()));
        switch (r.outcome) {
        case ReduceOutcome::NoSuchLine: rt().message("Renglón no existe!", "Ludramek", MsgIcon::None); break;
        case ReduceOutcome::RewriteFailed:
            // The text passed in is the general one, shown when failureMessage has no more exact
            // cause to tell, such as a full disk.
            rt().message(failureMessage(r.read, "Problemas al actualizar renglón!"), "Ludramek", MsgIcon::None);
            break;
        case ReduceOutcome::ReadFailed: readFailed(rt(), r.read); break;
        case ReduceOutcome::Reduced:
        // A line that was not reduced closes the dialog without a word, just like one that was.
        case ReduceOutcome::NotReduced: break;
        }
        close();
    }
};

} // namespace

std::unique_ptr<Form> makeRepeatLineDialog() { return std::make_unique<RepeatLineDialog>(); }
std::unique_ptr<Form> makeReduceLineDialog() { return std::make_unique<ReduceLineDialog>(); }

} // namespace ludramek
