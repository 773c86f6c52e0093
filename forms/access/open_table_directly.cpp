#include "forms/access/open_table_directly.h"
#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "forms/common/read_problem.h"
#include "sales/cash_box_waiter.h"
#include "sales/unpaid_document.h"

namespace ludramek {

namespace M = layout::MESAS;
namespace U = layout::USUARIOS;

void openTableDirectly(Runtime& rt) {
    Session& s = rt.session();
    const std::string code = s.mesaLectura.str();

    Record mesa(M::def);
    mesa.setText(M::CODIGO, code);
    const ReadResult read = readRecord(rt.store(), mesa);
    if (readFailed(rt, read.missingAsEmpty())) return;
    if (!read.found() || mesa.sw(M::ESTADO) == 1) {
        rt.message("Mesa no existe o está desactivada!");
        return;
    }

    s.documentoACancelar = "0000000000";
    std::optional<std::string> unpaid;
    if (readFailed(rt, unpaidDocument(rt.store(), code, unpaid))) return;
    if (unpaid) s.documentoACancelar = *unpaid;
    if (unpaid && s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1) {
        rt.message("Usuario no tiene autorización para cancelar mesas!");
        return;
    }
    // The payment screen reads the table's switches (take-away, automatic
    // amount) from REG-08-PAR, so the table is loaded on both roads.
    s.reg08Par.assign(mesa.bytes());
    if (unpaid) {
        s.origenCancelacion = origen_cancelacion::kChooseTable;
        rt.openForm("FRMCANCELACION");
        return;
    }
    s.mesoneroLectura = cashBoxWaiter(s.reg07Par);
    rt.openForm("FRMPEDIDOS");
}

} // namespace ludramek
