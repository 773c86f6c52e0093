/*
 * Sets control states on the order screen from a table of rules instead of separate code for each
 * button. Each rule pairs a test of the session's switches with the controls it governs, and
 * applyOrderScreenRules walks the table from top to bottom. The order matters for btnFacturar,
 * whose enabled state is set by both rule 1 and rule 2.
 */
#include "forms/orders/screen_rules.h"
#include "app/form.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "forms/common/local_config.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;

namespace {

// Each field gives its own plain function, which fits the rule's function pointer. Only the value
// 1 counts as on.
template <const Field& F>
bool userOne(const Session& s) { return s.regUsrPar.sw(F) == 1; }

bool printingBlockedHere(const Session& s) { return localYes(s, localconfig::BLOQUEADO_IMPRIMIR); }
bool noPreBill(const Session& s) {
    // The cash box and the user must both allow the pre-bill; a 0 in either one disables the
    // button.
    return s.reg07Par.sw(C::PRECUENTA) == 0 || s.regUsrPar.sw(U::PRECUENTA) == 0;
}
bool companyPriceButton(const Session& s) { return s.regEmpPar.sw(E::BOTON_PRECIOS) == 1; }
bool companyDecree2602(const Session& s) { return s.regEmpPar.sw(E::DECRETO_2602) == 1; }

using CS = ControlState;

} // namespace

const std::vector<ScreenRule>& orderScreenRules() {
    static const std::vector<ScreenRule> rules = {
        {1, nullptr, userOne<U::NO_FACTURA>, {{"btnFacturar", CS::Enabled}}, false},
        {2, usesLocalConfiguration, printingBlockedHere, {{"btnFacturar", CS::Enabled}}, false},
        {3, nullptr, userOne<U::BOTON_REDUCIR>, {{"btnReducirRenglon", CS::Enabled}}, false},
        {4, nullptr, userOne<U::BOTON_REPETIR>, {{"btnRepetirRenglon", CS::Enabled}}, false},
        {5, nullptr, userOne<U::BOTON_REPETIR_ULTIMO>, {{"BtnRepetirProducto", CS::Enabled}}, false},
        {6, nullptr, userOne<U::BOTON_OPCIONES>, {{"btnOpciones", CS::Enabled}}, false},
        {7, nullptr, noPreBill, {{"BtnPrecuenta", CS::Enabled}}, false},
        {8, nullptr, userOne<U::NO_BUSCA_CODIGO>,
         {{"btnConsultar", CS::Enabled}, {"txtProducto", CS::Editable}}, false},
        {9, nullptr, companyPriceButton, {{"btnPrecios", CS::Enabled}}, true},
        {10, nullptr, userOne<U::NO_ENVIA_COMANDAS>, {{"btnEnviarComandas", CS::Enabled}}, false},
        {11, nullptr, companyDecree2602, {{"btnIva", CS::Shown}}, true},
        {12, nullptr, userOne<U::OCULTA_TOTALES>,
         {{"lblSubtotal", CS::Shown}, {"lblIva", CS::Shown}, {"lblPorcentaje", CS::Shown},
          {"lblTotal", CS::Shown}, {"btnPrecios", CS::Shown}, {"lblVR", CS::Shown}},
         false},
        {13, nullptr, userOne<U::CANTIDAD_AGRUPAR>,
         {{"btnCantidad", CS::Enabled}, {"btnAgruparPedido", CS::Enabled}}, false},
    };
    return rules;
}

void applyOrderScreenRules(const Session& s, Form& screen) {
    for (const ScreenRule& rule : orderScreenRules()) {
        // A skipped rule leaves its targets untouched, so without the local configuration
        // btnFacturar keeps what rule 1 gave it.
        if (rule.applies && !rule.applies(s)) continue;
        // Most rules hold false here, so a condition that is met switches the target off:
        // NO_FACTURA 1 gives true == false, disabled, and 0 gives false == false, enabled. Rules 9
        // and 11 hold true and work the other way round.
        const bool value = rule.condition(s) == rule.valueWhenHolds;
        for (const RuleTarget& t : rule.targets) {
            Control& c = screen.c(t.control);
            switch (t.state) {
            case CS::Enabled: c.enabled = value; break;
            case CS::Shown: c.visible = value; break;
            case CS::Editable: c.readOnly = !value; break;
            }
        }
    }
}

} // namespace ludramek
