/*
 * Lets the user pick the table that products will move to. Touches and typed codes share
 * seleccionarMesa, which notes the code in the answer, checks it and, if it passes, calls the
 * move-products screen with the origin, waiter and destination. No products are moved here.
 */
#include "forms/tableops/move_products_choice.h"
#include "app/calls/tableops.h"
#include "app/runtime.h"
#include "forms/tableops/destination_checks.h"
#include "forms/tableops/table_choice_screen.h"

namespace ludramek {

namespace {

class MoveProductsChoice : public DestinationChoiceScreen {
public:
    MoveProductsChoice()
        : DestinationChoiceScreen("frmMudarProductoMesa", "MUDAR PRODUCTO - Escoja Mesa Destino", colors::Green) {}
    const CallKind* callKind() const override { return &MoveProductsChoiceCall::kind(); }

private:
    void areaShown(int n) override { answer<MoveProductsChoiceCall>().area = n; }
    void tableTouched(const std::string& code) override {
        seleccionarMesa(code);
        close();
    }
    void codeEntered(const std::string& code) override { seleccionarMesa(code); }

    void seleccionarMesa(const std::string& code) {
        const auto& r = request<MoveProductsChoiceCall>();
        answer<MoveProductsChoiceCall>().destination = code;
        if (checkDestination(r.table.code.str(), code))
            rt().call<MoveProductsCall>({.table = r.table, .waiter = r.waiter, .destination = code});
        // Runs after a refusal as well as after the call, so a typed code always finds the map
        // drawn again.
        redraw();
    }
};

} // namespace

std::unique_ptr<Form> makeMoveProductsChoice() { return std::make_unique<MoveProductsChoice>(); }

} // namespace ludramek
