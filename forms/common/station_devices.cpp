/*
 * Turns the session's cash box record, or the workstation's local setting, into calls on the pole
 * display, drawer and scale, and shows the failure texts they return through the runtime's
 * message.
 */
#include "forms/common/station_devices.h"

#include "app/runtime.h"
#include "data/layouts/cajas.h"
#include "devices/cash_drawer.h"
#include "devices/scale.h"
#include "forms/common/local_config.h"

namespace ludramek {

namespace C = layout::CAJAS;

bool poleDisplayInUse(const Session& s) {
    if (usesLocalConfiguration(s)) return localYes(s, localconfig::VISOR);
    return s.reg07Par.sw(C::VISOR) == 1;
}

PoleDisplay poleDisplayOf(Runtime& rt) {
    return {.commands = rt.commands(), .paths = rt.paths(),
            .quantityLayout = rt.session().reg07Par.sw(C::VISOR_RENGLONES) == 1};
}

void openCashBoxDrawer(Runtime& rt) {
    const Session& s = rt.session();
    if (s.reg07Par.sw(C::ABRE_GAVETA) != 1) return;
    if (const std::optional<std::string> problem = openCashDrawer(rt.commands(), s.reg07Par.text(C::PUERTO_GAVETA)))
        rt.message(*problem);
}

std::optional<Decimal> readScale(Runtime& rt) {
    // The cash box number picks the scale's program and folder: box 1 runs PESAJE01.BAT and reads
    // BALANZA01\PESO.TXT. A refusal's own text takes precedence over the general message, so one
    // reading shows one message at most.
    const Weighing weighing = weighOnScale(rt.commands(), rt.paths(), int(rt.session().reg07Par.num(C::CAJA).toInt()));
    if (!weighing.refused.empty())
        rt.message(weighing.refused);
    else if (!weighing.weight)
        rt.message("Balanza no entrega peso!");
    return weighing.weight;
}

} // namespace ludramek
