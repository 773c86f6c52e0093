#include "forms/orders/table_reload.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "data/store.h"
#include "forms/orders/next_number.h"
#include "forms/orders/order_state.h"
#include "forms/tables/unpaid_document.h"

namespace ludramek {

namespace M = layout::MESAS;
namespace U = layout::USUARIOS;

ReloadOutcome reloadTable(Runtime& rt, OrderScreenState& st) {
    Session& s = rt.session();
    auto tables = rt.store().connect(M::def);
    tables->open(OpenMode::Input);
    Record table(M::def);
    table.setText(M::CODIGO, s.mesaLectura.view());
    tables->read(table);
    const bool found = tables->ok();
    tables->close();
    if (!found || table.sw(M::ESTADO) == 1) {
        rt.message("Mesa no existe o está desactivada!");
        return ReloadOutcome::TableGone;
    }
    s.documentoACancelar = "0000000000";
    if (const auto unpaid = unpaidDocument(rt.store(), std::string(table.text(M::CODIGO)))) {
        s.documentoACancelar = *unpaid;
        if (s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1) {
            rt.message("Usuario no tiene autorización para cancelar mesas!");
            return ReloadOutcome::Payment;
        }
        s.origenCancelacion = "ESCOGER MESA";
        rt.openForm("FRMCANCELACION");
        return ReloadOutcome::Payment;
    }
    s.reg08Par.assign(table.bytes());
    reReadHeader(rt, st);
    return ReloadOutcome::Reloaded;
}

} // namespace ludramek
