// Items set by name: one that nothing opened by name reads is refused, saying
// why; the order screen's own state is set and read while it is on top.
#include "app/testing/opened_by_name.h"

using namespace ludramek::test_support;

TEST_F(OpenedByName, AnItemNothingReadsIsRefusedAndAScreensOwnIsReached) {
    runRows({
        {.form = "RESPUESTA-FISCAL",
         .script = "set item RESPUESTA-FISCAL 1\n",
         .fails = "RESPUESTA-FISCAL refuses \"1\": it is only answered (by FRMSTATUSFISCAL): no form opened by name "
                  "reads it"},
        // The next line's quantity, price level and mark without service, as
        // the quantity and price-level dialogs leave them.
        {.form = "FRMPEDIDOS-OWN",
         .script = R"s(type txtClave 1111
key Enter
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
expect item CANTIDAD-DEFECTO 1
set item CANTIDAD-DEFECTO 3
set item NRO-PRECIO-DEFECTO 2
set item QUITAR-PORCENTAJE 1
expect item NRO-PRECIO-DEFECTO 2
type txtProducto E01
key Enter
expect row ListViewPedido 1 1 "3" "* TEQUEÑOS (6 UND)"
expect item CANTIDAD-DEFECTO 1
expect item QUITAR-PORCENTAJE 0
expect item MESONERO-LECTURA 002
set item NRO-PRECIO-DEFECTO 4
)s",
         .fails = "NRO-PRECIO-DEFECTO refuses \"4\": expects \"1\", \"2\" or \"3\""},
    });
}
