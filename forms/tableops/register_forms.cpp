// Table operations: reopen, move products, move a table, split by seats.
#include "forms/all_forms.h"
#include "forms/tableops/move_order_screen.h"
#include "forms/tableops/move_products_choice.h"
#include "forms/tableops/reopen_screen.h"
#include "forms/tableops/two_orders_screen.h"

namespace ludramek {
void registerTableOpsForms(FormRegistry& r) {
    r.add("FRMMUDARMESA", makeMoveOrderScreen);
    r.add("FRMMUDARPRODUCTOMESA", makeMoveProductsChoice);
    r.add("FRMMUDARPRODUCTO", makeMoveProductsScreen);
    r.add("FRMDIVIDIRMESA", makeSplitScreen);
    r.add("FRMREABRIRMESA", makeReopenScreen);
}
}
