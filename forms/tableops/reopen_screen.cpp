#include "forms/tableops/reopen_screen.h"
#include "app/calls/fiscal.h"
#include "app/calls/tableops.h"
#include "app/form_object.h"
#include "app/item_builders.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/text1252.h"
#include "forms/common/credit_note.h"
#include "forms/common/read_problem.h"
#include "forms/tableops/reopen.h"
#include "forms/tableops/table_choice_screen.h"
#include "printing/fiscal/fiscal_models.h"
#include "sales/unpaid_document.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace M = layout::MESAS;

namespace {

class ReopenScreen : public Called<ReopenCall, TableChoiceScreen> {
public:
    ReopenScreen()
        : Called("frmReabrirMesa", "REABRIR MESA - Escoger Mesa a Reabrir", Color{128, 128, 128}, MapKind::Reopen) {}

    // The table chosen, on every road of its choice.
    KeptItems keptItems() override {
        static const std::vector<ItemBinding> items = {carried(text("MESA-LECTURA", &ReopenScreen::table_))};
        return keep(*this, items);
    }

private:
    void tableTouched(const std::string& code) override { chosen(code); }
    void codeEntered(const std::string& code) override { chosen(code); }
    void areaShown(int n) override { answer().area = n; }

    void chosen(const std::string& code) {
        table_ = code;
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
        std::optional<CreditNote> note;
        if (!readyForCreditNote(*document, mesa, note)) return;
        const ReopenResult result = reopenInvoice(rt(), {.code = padRight(code, 20), .table = mesa}, *document);
        if (!result.reopened) {
            if (note) note->withdraw(result.mayHaveLanded);
            rt().message(result.message, "Ludramek", MsgIcon::Stop);
            return;
        }
        // What follows the commit tells a fault with the reopen kept; so
        // does the floor map drawn again after this screen.
        rt().keep("La mesa " + std::string(trimRight(code)) + " quedó reabierta y su factura anulada.");
        if (note) note->print(rt());
        for (const std::string& notice : result.notices) rt().message(notice, "Ludramek", MsgIcon::Stop);
    }

    // Before anything is written: the printer of the cash box that issued
    // `document` read (unless this cash box neither checks its printer nor
    // prints credit notes on a reopen), a Bixolon printer at a workstation
    // that checks it found ready, and the credit note of its model promised
    // into `note`. False when the reopen must end (a failed read, a printer
    // not ready, a note that cannot be promised), after saying why.
    bool readyForCreditNote(const std::string& document, const Record& table, std::optional<CreditNote>& note) {
        const Record& station = rt().session().reg07Par;
        const bool printsNote = station.sw(C::REABRE_SIN_NOTA_CREDITO) != 1;
        if (!printsNote && station.sw(C::REVISA_ESTADO_FISCAL) != 1) return true;
        const std::optional<Record> printer = lookUpIssuingPrinter(rt(), document);
        if (!printer) return false;
        if (!printerReady(*printer)) {
            rt().message("Documento no puede ser impreso, impresora fiscal no está lista!");
            return false;
        }
        if (!printsNote) return true;
        const auto form = creditNoteForm(printer->text(layout::IMPRESORAS::MODELO));
        if (!form) return true;
        note = CreditNote::promise(rt(), document, *form, FiscalSource::Current, table);
        return note.has_value();
    }

    // The status check of a printer that asks for it (a Bixolon at a
    // workstation that checks).
    bool printerReady(const Record& printer) {
        if (!printing::fiscal::needsStatusCheck(printer, rt().session().reg07Par)) return true;
        const auto check = rt().call<StatusCheckCall>();
        return check && check->ready;   // a check that does not answer is no ready printer
    }

    Shared<Item<20>> table_;
};

} // namespace

std::unique_ptr<Form> makeReopenScreen() { return std::make_unique<ReopenScreen>(); }

} // namespace ludramek
