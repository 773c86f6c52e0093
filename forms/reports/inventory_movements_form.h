// frmRepKardexLineal: builds the inventory-movement report for the close and
// closes at once; the close prints the file. The period is the two date
// boxes, which start at the day's FECHA-SISTEMA.
#pragma once
#include "app/calls/reports.h"
#include "app/form.h"

namespace ludramek {

class InventoryMovementsForm : public Called<InventoryMovementsCall> {
public:
    InventoryMovementsForm();
    static FormDef definition();
};

} // namespace ludramek
