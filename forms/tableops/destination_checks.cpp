/*
 * Decides whether a table can receive an order or products, showing a message for the first check
 * that fails. The free function compares the codes before it reads anything, then reads the table
 * and last its invoices. The screen's method lends it unpaid_, which keptItems() binds as a
 * carried item.
 */
#include "forms/tableops/destination_checks.h"
#include "app/item_builders.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "forms/common/read_problem.h"
#include "sales/unpaid_document.h"

namespace ludramek {

namespace M = layout::MESAS;
namespace U = layout::USUARIOS;

std::optional<Record> checkDestination(Runtime& rt, const std::string& origin, const std::string& dest,
                                       Shared<Item<10>>& unpaid) {
    const Session& s = rt.session();
    if (dest == origin) {
        rt.message("Mesa origen es la misma mesa destino!");
        return std::nullopt;
    }
    Record mesa(M::def);
    mesa.setText(M::CODIGO, dest);
    const ReadResult read = readRecord(rt.store(), mesa);
    // A missing record is no failure here; it falls through to the "no existe" message below.
    if (readFailed(rt, read.missingAsEmpty())) return std::nullopt;
    if (!read.found() || mesa.sw(M::ESTADO) == 1) {
        rt.message("Mesa no existe o está desactivada!");
        return std::nullopt;
    }
    const char area = mesa.text(M::AMBIENTE)[0];
    // Each character is one restricted area and spaces are padding: "2" refuses a table of area 2.
    for (char slot : s.regUsrPar.text(U::AMBIENTES_RESTRINGIDOS))
        if (slot != ' ' && slot == area) {
            rt.message("Mesa está en un ambienre restringido!");
            return std::nullopt;
        }
    std::optional<std::string> found;
    if (readFailed(rt, unpaidDocument(rt.store(), dest, found))) return std::nullopt;
    // Set before the refusal, so a refused table's document is still kept.
    unpaid = found.value_or(kNoUnpaidDocument);
    if (found) {
        rt.message("Mesa tiene una factura pendiente!");
        return std::nullopt;
    }
    return mesa;
}

Form::KeptItems DestinationChoiceScreen::keptItems() {
    static const std::vector<ItemBinding> items = {carried(text("DOCUMENTO-A-CANCELAR", &DestinationChoiceScreen::unpaid_))};
    return keep(*this, items);
}

std::optional<Record> DestinationChoiceScreen::checkDestination(const std::string& origin,
                                                                const std::string& destination) {
    // Qualified because the member of the same name hides the free function.
    return ludramek::checkDestination(rt(), origin, destination, unpaid_);
}

} // namespace ludramek
