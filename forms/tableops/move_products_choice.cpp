#include "forms/tableops/move_products_choice.h"
#include "app/runtime.h"
#include "app/session.h"
#include "forms/tableops/destination_checks.h"
#include "forms/tableops/table_choice_screen.h"

namespace ludramek {

namespace {

class MoveProductsChoice : public TableChoiceScreen {
public:
    MoveProductsChoice()
        : TableChoiceScreen("frmMudarProductoMesa", "MUDAR PRODUCTO - Escoja Mesa Destino", colors::Green,
                            MapKind::Destination) {}

private:
    void tableTouched(const std::string& code) override {
        seleccionarMesa(code);
        close();
    }
    void codeEntered(const std::string& code) override { seleccionarMesa(code); }

    void seleccionarMesa(const std::string& code) {
        rt().session().mesaDestinoLectura = code;
        if (checkDestination(rt())) rt().openForm("FRMMUDARPRODUCTO");
        redraw();
    }
};

} // namespace

std::unique_ptr<Form> makeMoveProductsChoice() { return std::make_unique<MoveProductsChoice>(); }

} // namespace ludramek
