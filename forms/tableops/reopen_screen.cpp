#include "forms/tableops/reopen_screen.h"
#include "app/calls/fiscal.h"
#include "app/calls/tableops.h"
#include "app/form_object.h"
#include "app/runtime.h"
#include "app/session.h"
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

class ReopenScreen : public Called<ReopenCall, TableChoiceScreen> {
public:
    ReopenScreen()
        : Called("frmReabrirMesa", "REABRIR MESA - Escoger Mesa a Reabrir", Color{128, 128, 128}, MapKind::Reopen) {}

private:
    void tableTouched(const std::string& code) override { chosen(code); }
    void codeEntered(const std::string& code) override { chosen(code); }
    void areaShown(int n) override { answer().area = n; }

    void chosen(const std::string& code) {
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
        const ReopenResult result = reopenInvoice(rt(), {.code = padRight(code, 20), .table = mesa}, *document);
        if (!result.reopened) {
            rt().message(result.message, "Ludramek", MsgIcon::Stop);
            return;
        }
        printCreditNote(rt(), *document, mesa);
        for (const std::string& notice : result.notices) rt().message(notice, "Ludramek", MsgIcon::Stop);
    }

    // The status check of a printer that asks for it (the issuing cash box's
    // Bixolon, at a workstation that checks), before anything is written.
    bool printerReady(const std::string& document) {
        if (rt().session().reg07Par.sw(C::REVISA_ESTADO_FISCAL) != 1) return true;
        const std::optional<PrinterLookup> printer = lookUpIssuingPrinter(rt(), document);
        if (!printer || !printer->found()) return true;
        const std::string_view model = printer->printer.text(layout::IMPRESORAS::MODELO);
        if (model != padRight("BIXOLON 270", 20) && model != padRight("BIXOLON 350", 20)) return true;
        const auto check = rt().call<StatusCheckCall>();
        return check && check->ready;   // a check that does not answer is no ready printer
    }
};

} // namespace

std::unique_ptr<Form> makeReopenScreen() { return std::make_unique<ReopenScreen>(); }

} // namespace ludramek
