#include "forms/common/removed_lines.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/pedidos_r.h"
#include "data/store.h"

namespace ludramek {

void announceRemovedLines(Runtime& rt, const std::vector<Record>& removed, std::string_view reason) {
    Session& s = rt.session();
    for (const Record& line : removed) {
        s.regAnulacion.assign(line.bytes());
        s.regAnulacion.setText(layout::PEDIDOS_R::MOTIVO, reason);
        rt.openForm("FRMIMPRIMIRANULACION");
        rt.openForm("FRMIMPRIMIRANULACION2");
    }
}

bool ensureAuditFile(Store& store) {
    return store.exists(layout::AUDITORIAS::def.name) || store.create(layout::AUDITORIAS::def);
}

} // namespace ludramek
