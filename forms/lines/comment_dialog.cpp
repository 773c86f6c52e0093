// frmComentario (FRMCOMENTARIO): the text of a comment line, at most 50
// characters, typed or entered on the on-screen keyboard. Leaving answers
// blanks; accepting a text that is not blank answers it with every "_" made
// a blank; a blank text is refused with a message.
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "data/text1252.h"
#include "forms/lines/dialogs.h"
#include "forms/lines/onscreen_keyboard.h"
#include <algorithm>

namespace ludramek {

namespace {

constexpr size_t kCommentLength = 50;
constexpr int kLeft = 240;

FormDef commentDef() {
    FormDef d;
    d.name = "frmComentario";
    d.title = "Producto Comentario";
    d.width = 2 * kLeft + keyboardWidth();
    d.controls.push_back(ControlDef{.name = "CmStatic5", .kind = ControlKind::Static, .left = kLeft, .top = 120,
                                    .width = keyboardWidth(), .height = 420,
                                    .caption = "DATOS DEL PRODUCTO COMENTARIO", .fontSize = 14, .bold = true});
    d.controls.push_back(ControlDef{.name = "txtComentario", .kind = ControlKind::TextBox, .left = kLeft,
                                    .top = 600, .width = keyboardWidth(), .height = 720,
                                    .tooltip = "Escriba el producto comentario", .fontSize = 18, .bold = true,
                                    .back = colors::White, .tabIndex = 0, .maxLength = int(kCommentLength)});
    const int height = addKeyboard(d, kLeft, 1560);
    d.height = 1560 + height + 720;
    return d;
}

class CommentDialog : public Called<CommentCall> {
public:
    CommentDialog() : Called(commentDef()) {
        onForm(Event::Opened, [this] {
            answer().comment = "";   // left without accepting: no comment
            c("txtComentario").text.clear();
            setFocus("txtComentario");
        });
        bindKeyboard(*this, "txtComentario", kCommentLength);
        on("btnAceptar", Event::Click, [this](EventArgs&) { accept(); });
    }

private:
    void accept() {
        std::string text = utf8ToCp1252(c("txtComentario").text);
        if (trimRight(text).empty()) {
            rt().message("Comentario no puede ser vacio!", "Ludramek", MsgIcon::Stop);
            setFocus("txtComentario");
            return;
        }
        text = text.substr(0, std::min(text.size(), kCommentLength));
        std::replace(text.begin(), text.end(), '_', ' ');
        answer().comment = text;
        close();
    }
};

} // namespace

std::unique_ptr<Form> makeCommentDialog() { return std::make_unique<CommentDialog>(); }

} // namespace ludramek
