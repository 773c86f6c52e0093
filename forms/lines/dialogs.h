// The forms of the order-line dialogs, as the registration makes them.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

std::unique_ptr<Form> makeQuantityDialog();      // FRMCANTIDAD
std::unique_ptr<Form> makePriceDialog();         // FRMPRECIO
std::unique_ptr<Form> makeRepeatLineDialog();    // FRMREPETIRRENGLON
std::unique_ptr<Form> makeReduceLineDialog();    // FRMREDUCIRRENGLON
std::unique_ptr<Form> makeDeleteLineDialog();    // FRMELIMINARRENGLON
std::unique_ptr<Form> makeCommentDialog();       // FRMCOMENTARIO
std::unique_ptr<Form> makeTotalDiscountDialog(); // FRMDESCUENTOTOTAL
std::unique_ptr<Form> makeProductSearch();       // FRMCONSULTAPRODUCTOS
std::unique_ptr<Form> makePriceCheck();          // FRMCONSULTAPRECIOS

} // namespace ludramek
