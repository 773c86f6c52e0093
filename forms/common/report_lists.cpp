/*
 * Fills the cash-box and printer combos from the store and turns a selection back into the code or
 * commands behind it. Each list object keeps a vector parallel to combo.items, so an entry must go
 * into both or neither, and one listIndex serves the two. Call fill before chosen, with the same
 * combo; filling again clears the selection.
 */
#include "forms/common/report_lists.h"

#include "app/form.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace I = layout::IMPRESORAS;

namespace {
// Only a first character of '1' makes a record inactive; a blank status counts as active.
bool active(const Record& r, const Field& status) { return r.text(status)[0] != '1'; }
} // namespace

ReadResult CashBoxList::fill(Runtime& rt, Control& combo, bool allBoxes) {
    codes.clear();
    combo.items.clear();
    combo.listIndex = -1;
    if (allBoxes) {
        codes.emplace_back("00");
        combo.items.emplace_back("< TODAS LAS CAJAS >");
    }
    const Session& s = rt.session();
    const bool everyBox = s.regUsrPar.sw(layout::USUARIOS::TODAS_LAS_CAJAS) != 0;
    const std::string_view own = s.reg07Par.text(C::CAJA);
    Record from(C::def);
    from.setText(C::CAJA, "00");
    return forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& r) {
        // Returning true on a skipped record lets the walk go on to the next one.
        if (!active(r, C::ESTATUS)) return true;
        if (!everyBox && r.text(C::CAJA) != own) return true;
        codes.emplace_back(r.text(C::CAJA));
        combo.items.push_back(cp1252ToUtf8(r.trimmed(C::NOMBRE)));
        return true;
    }).missingAsEmpty();
}

std::string CashBoxList::chosen(const Control& combo) const {
    // The blank in " 0" is 0x20, whose low four bits are 0 like those of '0' (0x30), so
    // sameCashBox takes it for "00".
    if (combo.listIndex < 0 || size_t(combo.listIndex) >= codes.size()) return " 0";
    return codes[size_t(combo.listIndex)];
}

ReadResult PrinterList::fill(Runtime& rt, Control& combo) {
    printers.clear();
    combo.items.clear();
    combo.listIndex = -1;
    Record from(I::def);
    from.setText(I::IMPRESORA, "000");
    return forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& r) {
        if (!active(r, I::ESTATUS)) return true;
        printers.push_back({std::string(r.text(I::COMANDO)), std::string(r.text(I::COMANDO_FINAL))});
        combo.items.push_back(cp1252ToUtf8(r.trimmed(I::NOMBRE)));
        return true;
    }).missingAsEmpty();
}

PrinterList::Commands PrinterList::chosen(const Control& combo) const {
    // The blank pair given to printReport ends in its message, with nothing run.
    if (combo.listIndex < 0 || size_t(combo.listIndex) >= printers.size()) return {};
    return printers[size_t(combo.listIndex)];
}

} // namespace ludramek
