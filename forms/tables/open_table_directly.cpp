/*
 * Opens the table whose code is in the session's mesaLectura. A missing or deactivated table ends
 * in a message. Otherwise an unpaid document leads to the payment screen, unless the user may not
 * collect, and its absence leads to the order screen. The session fields are filled before
 * openForm, because the next screen works from them.
 */
#include "forms/tables/open_table_directly.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "data/store.h"
#include "forms/tables/choose_table.h"
#include "forms/tables/unpaid_document.h"

namespace ludramek {

namespace M = layout::MESAS;
namespace U = layout::USUARIOS;

void openTableDirectly(Runtime& rt) {
    Session& s = rt.session();
    const std::string code = s.mesaLectura.str();

    auto mesas = rt.store().connect(M::def);
    mesas->open(OpenMode::Input);
    Record mesa(M::def);
    mesa.setText(M::CODIGO, code);
    mesas->read(mesa);
    const bool found = mesas->ok();
    mesas->close();
    if (!found || mesa.sw(M::ESTADO) == 1) {
        rt.message("Mesa no existe o está desactivada!");
        return;
    }

    // Set before the search, so a number from an earlier table does not remain when this one has
    // no unpaid document.
    s.documentoACancelar = "0000000000";
    const auto unpaid = unpaidDocument(rt.store(), code);
    if (unpaid) s.documentoACancelar = *unpaid;
    if (unpaid && s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1) {
        rt.message("Usuario no tiene autorización para cancelar mesas!");
        return;
    }
    // The payment screen reads the table's switches (take-away, automatic
    // amount) from REG-08-PAR, so the table is loaded on both roads.
    s.reg08Par.assign(mesa.bytes());
    if (unpaid) {
        s.origenCancelacion = "ESCOGER MESA";
        rt.openForm("FRMCANCELACION");
        return;
    }
    s.mesoneroLectura = cashBoxWaiter(s);
    rt.openForm("FRMPEDIDOS");
}

} // namespace ludramek
