// Line dialogs of the order screen: quantity, price, comment, line delete, total discount, product look-ups.
#include "forms/all_forms.h"
#include "forms/lines/dialogs.h"

namespace ludramek {
void registerLinesForms(FormRegistry& r) {
    r.add("FRMCANTIDAD", makeQuantityDialog);
    r.add("FRMPRECIO", makePriceDialog);
    r.add("FRMREPETIRRENGLON", makeRepeatLineDialog);
    r.add("FRMREDUCIRRENGLON", makeReduceLineDialog);
    r.add("FRMCOMENTARIO", makeCommentDialog);
    r.add("FRMELIMINARRENGLON", makeDeleteLineDialog);
    r.add("FRMDESCUENTOTOTAL", makeTotalDiscountDialog);
    r.add("FRMCONSULTAPRODUCTOS", makeProductSearch);
    r.add("FRMCONSULTAPRECIOS", makePriceCheck);
}
}
