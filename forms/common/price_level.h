// frmEscogerPrecio: chooses which of the company's three price levels the next
// order lines take. A button stores its level in NRO-PRECIO-DEFECTO and
// closes; Escape or the window's close box leave the caller's level.
#pragma once
#include "app/form.h"

namespace ludramek {

class PriceLevelForm : public Form {
public:
    PriceLevelForm();
    static FormDef definition();

private:
    void opening();
    void choose(int level);
};

} // namespace ludramek
