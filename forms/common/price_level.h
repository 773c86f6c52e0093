// frmEscogerPrecio: chooses which of the company's three price levels the next
// order lines take. A button answers its level and closes; Escape or the
// window's close box answer the caller's level.
#pragma once
#include "app/calls/common.h"
#include "app/form.h"

namespace ludramek {

class PriceLevelForm : public Called<PriceLevelCall> {
public:
    PriceLevelForm();
    static FormDef definition();

private:
    void opening();
    void choose(int level);
};

} // namespace ludramek
