#include "forms/tableops/reopen_screen.h"
#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/tableops/reopen.h"
#include "forms/tableops/table_choice_screen.h"
#include "sales/unpaid_document.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace M = layout::MESAS;

namespace {

class ReopenScreen : public TableChoiceScreen {
public:
    ReopenScreen()
        : TableChoiceScreen("frmReabrirMesa", "REABRIR MESA - Escoger Mesa a Reabrir", Color{128, 128, 128},
                            MapKind::Reopen) {}

private:
    void tableTouched(const std::string& code) override { chosen(code); }
    void codeEntered(const std::string& code) override { chosen(code); }

    void chosen(const std::string& code) {
        rt().session().mesaLectura = code;
        seleccionarMesa(code);
        close();
    }

    void seleccionarMesa(const std::string& code) {
        Record mesa(M::def);
        mesa.setText(M::CODIGO, code);
        const ReadResult read = readRecord(rt().store(), mesa);
        if (readFailed(rt(), read.missingAsEmpty())) return;
        if (!read.found() || mesa.sw(M::ESTADO) == 1) {
            rt().message("Mesa no existe o está desactivada!");
            return;
        }
        std::optional<std::string> document;
        if (readFailed(rt(), unpaidDocument(rt().store(), code, document))) return;
        if (!document) {
            rt().message("Mesa no tiene una factura pendiente!");
            return;
        }
        if (!rt().ask("Desea reabrir la mesa?")) return;
        if (!printerReady(*document)) {
            rt().message("Documento no puede ser impreso, impresora fiscal no está lista!");
            return;
        }
        const ReopenResult result = reopenInvoice(rt(), padRight(code, 20), *document);
        if (!result.reopened) {
            rt().message(result.message, "Ludramek", MsgIcon::Stop);
            return;
        }
        printCreditNote(rt(), *document);
        for (const std::string& notice : result.notices) rt().message(notice, "Ludramek", MsgIcon::Stop);
    }

    // The status check of a printer that asks for it (the issuing cash box's
    // Bixolon, at a workstation that checks), before anything is written.
    bool printerReady(const std::string& document) {
        Session& s = rt().session();
        if (s.reg07Par.sw(C::REVISA_ESTADO_FISCAL) != 1 || !issuingPrinter(rt(), document)) return true;
        const std::string_view model = s.impresoras.text(layout::IMPRESORAS::MODELO);
        if (model != padRight("BIXOLON 270", 20) && model != padRight("BIXOLON 350", 20)) return true;
        rt().openForm("frmStatusFiscal");
        return s.respuestaFiscal.str() != kOff;
    }
};

} // namespace

std::unique_ptr<Form> makeReopenScreen() { return std::make_unique<ReopenScreen>(); }

} // namespace ludramek
