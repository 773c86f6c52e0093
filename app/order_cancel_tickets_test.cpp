// The order cancel's voided-line tickets, reached at the screens on the
// demonstration installation: they print what the order's header said,
// though the cancel's unit of work deleted the header before they print.
#include "app/testing/opened_by_name.h"

using namespace ludramek::test_support;

namespace {

class OrderCancelTickets : public OpenedByName {};

// The cashier takes two tequeños for José Ramírez on S03 and sends them to
// the kitchen; line 2 is deleted under the supervisor's key (its ticket
// prints while the order's header stands), then the order is cancelled from
// the options menu: line 1's ticket is the same, byte for byte, the waiter
// named on both (anulacion-s03.txt).
TEST_F(OrderCancelTickets, PrintWhatTheOrdersHeaderSaid) {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(LUDRAMEK_SOURCE) / "app" / "golden" / "anulacion-s03.txt", root_ / "anulacion-s03.txt",
                  fs::copy_options::overwrite_existing);
    runRows({{.form = "FRMOPCIONESADICIONALES", .script = R"(type txtClave 1111
key Enter
type txtMesa S03
key Enter
click mesonero(2)
expect form FRMPEDIDOS
type txtProducto E01
key Enter
type txtProducto E01
key Enter
click btnEnviarComandas
expect no message
click btnEliminarRenglon
type txtRenglon 2
focus txtRenglon
key Enter
expect form FRMAUTORIZACION
type txtClave 3333
key Enter
expect form FRMPEDIDOS
expect rows ListViewPedido 1
expect file COMANDAS\02-00000002.TXT equals anulacion-s03.txt
click btnOpciones
click btnAnularPedido
type txtClave 3333
key Enter
answer YES
expect message "Desea eliminar pedido?"
expect form FRMESCOGERMESA
expect no record PEDIDOS-T S03
expect file COMANDAS\02-00000003.TXT equals anulacion-s03.txt
)"}});
}

} // namespace
