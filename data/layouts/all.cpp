// The registry of every record file this system knows.
#include "data/store.h"
#include "data/layouts/ambientes.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/cierres.h"
#include "data/layouts/clientes.h"
#include "data/layouts/cne_clientes.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/contornos_as.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/denominaciones.h"
#include "data/layouts/detalles.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/formaspago.h"
#include "data/layouts/gastos.h"
#include "data/layouts/gastos_h.h"
#include "data/layouts/grupos.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/inventarios.h"
#include "data/layouts/login.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/monitor.h"
#include "data/layouts/operaciones.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/productos.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/temp_mesa.h"
#include "data/layouts/temporal_fr.h"
#include "data/layouts/temporal_r.h"
#include "data/layouts/tiposmesa.h"
#include "data/layouts/usuarios.h"
#include <algorithm>

namespace ludramek {

// Hands out one shared list, built at the first call and kept until the program ends, so callers
// may hold the reference. The entries point at the inline `def` objects of the layout headers,
// which are single objects across the program, and own nothing. A new record file needs both its
// include above and its entry here; with the include alone it compiles but stays unknown to
// findFileDef.
const std::vector<const FileDef*>& allFileDefs() {
    // Only addresses are taken here; no definition is read or copied while the list is built.
    static const std::vector<const FileDef*> defs = {
        &layout::AMBIENTES::def,
        &layout::AUDITORIAS::def,
        &layout::BLOQUEO::def,
        &layout::CAJAS::def,
        &layout::CIERRES::def,
        &layout::CLIENTES::def,
        &layout::CNE_CLIENTES::def,
        &layout::CONSECUTIVOS::def,
        &layout::CONTEODINERO::def,
        &layout::CONTORNOS_AS::def,
        &layout::CUENTASPORCOBRAR::def,
        &layout::DENOMINACIONES::def,
        &layout::DETALLES::def,
        &layout::EMPRESAS::def,
        &layout::FACTURAS_R::def,
        &layout::FACTURAS_T::def,
        &layout::FORMASPAGO::def,
        &layout::GASTOS::def,
        &layout::GASTOS_H::def,
        &layout::GRUPOS::def,
        &layout::HISTORICO_R::def,
        &layout::HISTORICO_T::def,
        &layout::IMPRESORAS::def,
        &layout::INVENTARIOS::def,
        &layout::LOGIN::def,
        &layout::MESAS::def,
        &layout::MESONEROS::def,
        &layout::MONITOR::def,
        &layout::OPERACIONES::def,
        &layout::PEDIDOS_R::def,
        &layout::PEDIDOS_T::def,
        &layout::PRODUCTOS::def,
        &layout::TASASIVA::def,
        &layout::TEMP_MESA::def,
        &layout::TEMPORAL_FR::def,
        &layout::TEMPORAL_R::def,
        &layout::TIPOSMESA::def,
        &layout::USUARIOS::def,
    };
    return defs;
}

// Walks the registry in order and returns the first exact match, or nullptr, which the caller must
// check before use. The comparison is with the definition's own name, not its C++ namespace:
// "CNE-CLIENTES" is found, "CNE_CLIENTES" with an underscore is not. "BLOQUEO-COMANDAS" also gives
// nullptr, since its definition is not in the list.
const FileDef* findFileDef(std::string_view name) {
    for (const FileDef* d : allFileDefs())
        if (d->name == name) return d;
    return nullptr;
}

} // namespace ludramek
