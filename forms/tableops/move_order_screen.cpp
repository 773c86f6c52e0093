/*
 * Moves a whole order to the table the user picks. A touch on the map and a typed code both go
 * through seleccionarMesa, which checks the destination, looks for an order already there, asks
 * for authorization or confirmation as needed and only then calls moveWholeOrder. Its result
 * matters to a typed code alone, which redraws the screen on false. The answer to the caller
 * carries the last area shown and the last code tried.
 */
#include "forms/tableops/move_order_screen.h"
#include "app/calls/tableops.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "forms/common/authorization.h"
#include "forms/common/read_problem.h"
#include "forms/tableops/destination_checks.h"
#include "forms/tableops/order_move.h"
#include "forms/tableops/table_choice_screen.h"

namespace ludramek {

namespace M = layout::MESAS;
namespace T = layout::PEDIDOS_T;
namespace U = layout::USUARIOS;

namespace {

class MoveOrderScreen : public DestinationChoiceScreen {
public:
    MoveOrderScreen() : DestinationChoiceScreen("frmMudarMesa", "MUDAR MESA - Escoja Mesa Destino", colors::LightGrey) {}
    const CallKind* callKind() const override { return &MoveOrderCall::kind(); }

private:
    void areaShown(int n) override { answer<MoveOrderCall>().area = n; }
    void tableTouched(const std::string& code) override {
        seleccionarMesa(code);
        close();
    }
    void codeEntered(const std::string& code) override {
        if (!seleccionarMesa(code)) redraw();
    }

    // True when the order was moved to `code`, or a move failed and told why
    // (the screen closes).
    bool seleccionarMesa(const std::string& code) {
        const Session& s = rt().session();
        const MoveOrderCall::Request& r = request<MoveOrderCall>();
        // Recorded before the checks, so the answer names the code even when it is refused.
        answer<MoveOrderCall>().destination = code;
        const std::string origin = r.table.code.str();
        const std::optional<Record> dest = checkDestination(origin, code);
        if (!dest) return false;
        Record header(T::def);
        header.setText(T::MESA, dest->text(M::CODIGO));
        const ReadResult order = readRecord(rt().store(), header);
        // No order on the destination is a normal case, not a failed read; order.found() tells the
        // two apart below.
        if (readFailed(rt(), order.missingAsEmpty())) return false;
        if (order.found() && !rt().ask("Desea destino tiene un pedido, desea continuar con la mudanza?"))
            return false;
        const bool changesPrices = dest->num(M::DESCUENTO) > Decimal() || dest->sw(M::PRECIO_SIMBOLICO) == 1;
        // The authorization form opens only when the other three conditions hold, so it has to
        // stay last. A 10.00 discount on a table without an order needs it; with an order there,
        // the question above is enough.
        if (s.regUsrPar.sw(U::MUDAR_MESA_DESC) == 0 && !order.found() && changesPrices &&
            !askAuthorization(rt(), "MUDAR MESA DESC")) {
            rt().message("Mesa Con Descuentos, no tieme autorización!");
            return false;
        }
        if (!rt().ask("Desea mudar la mesa?")) return false;
        const OrderMoveResult moved = moveWholeOrder(rt(), {.origin = origin, .destination = *dest, .waiter = r.waiter});
        // A failed move also closes the screen and returns true: its message has been shown, and a
        // redraw is for refusals only.
        if (!moved.moved) rt().message(moved.message, "Ludramek", MsgIcon::Stop);
        close();
        return true;
    }
};

} // namespace

std::unique_ptr<Form> makeMoveOrderScreen() { return std::make_unique<MoveOrderScreen>(); }

} // namespace ludramek
