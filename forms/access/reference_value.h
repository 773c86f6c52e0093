// frmVr: the company's reference value and its two exchange factors. The one
// form that changes the company record: it stores the three amounts in
// EMPRESAS and in this workstation's REG-EMP-PAR.
#pragma once
#include "app/form.h"

namespace ludramek {

class ReferenceValueForm : public Form {
public:
    ReferenceValueForm();
    static FormDef definition();

private:
    void opening();
    void store();
    void keyPress(EventArgs& a, const char* nextOnEnter);
};

} // namespace ludramek
