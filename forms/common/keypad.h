// frmTecladoNumerico: an on-screen keypad for touch screens. The user builds
// a product code of at most 15 characters; Aceptar answers it, Salir,
// Escape and the window's close box answer 15 blanks (no code).
#pragma once
#include "app/calls/common.h"
#include "app/form.h"
#include <string>

namespace ludramek {

class KeypadForm : public Called<KeypadCall> {
public:
    KeypadForm();
    static FormDef definition();

private:
    void answerCode(const std::string& code);
    std::string code() const;
};

} // namespace ludramek
