// frmTecladoNumerico: an on-screen keypad for touch screens. The user builds
// a product code of at most 15 characters; Aceptar answers it in
// CODIGO-DEFECTO, Salir, Escape and the window's close box answer 15 blanks
// (no code).
#pragma once
#include "app/form.h"
#include <string>

namespace ludramek {

class KeypadForm : public Form {
public:
    KeypadForm();
    static FormDef definition();

private:
    void answer(const std::string& code);
    std::string code() const;
    bool answered_ = false;
};

} // namespace ludramek
