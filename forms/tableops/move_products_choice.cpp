#include "forms/tableops/move_products_choice.h"
#include "app/calls/tableops.h"
#include "app/item_builders.h"
#include "app/runtime.h"
#include "forms/tableops/destination_checks.h"
#include "forms/tableops/table_choice_screen.h"

namespace ludramek {

namespace {

class MoveProductsChoice : public TableChoiceScreen {
public:
    MoveProductsChoice()
        : TableChoiceScreen("frmMudarProductoMesa", "MUDAR PRODUCTO - Escoja Mesa Destino", colors::Green,
                            MapKind::Destination) {}
    const CallKind* callKind() const override { return &MoveProductsChoiceCall::kind(); }

    // The destination's unpaid document, as its check read it.
    KeptItems keptItems() override {
        static const std::vector<ItemBinding> items = {
            carried(text("DOCUMENTO-A-CANCELAR", &MoveProductsChoice::unpaid_))};
        return keep(*this, items);
    }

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
        if (checkDestination(rt(), r.table.code.str(), code, unpaid_))
            rt().call<MoveProductsCall>({.table = r.table, .waiter = r.waiter, .destination = code});
        redraw();
    }

    Item<10> unpaid_;
};

} // namespace

std::unique_ptr<Form> makeMoveProductsChoice() { return std::make_unique<MoveProductsChoice>(); }

} // namespace ludramek
