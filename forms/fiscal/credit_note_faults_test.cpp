// The annulment and the reopen at a fiscal cash box with each of their store
// operations failing in turn (forms/testing/operation_faults.h): besides
// all or nothing, a document annulled in the records always has its credit
// note sent to the fiscal printer or owed for the next start.
#include "forms/fiscal/testing/fiscal.h"
#include "forms/testing/calls.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/operation_faults.h"
#include "forms/testing/stand_in_forms.h"

#include "app/calls/queries.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/empresas.h"
#include "data/layouts/inventarios.h"
#include "data/layouts/mesas.h"
#include "data/layouts/operaciones.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/productos.h"
#include "forms/all_forms.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ludramek::fiscaltest {
namespace {

using testing::FaultSweepStep;
namespace T = layout::FACTURAS_T;
namespace P = layout::PRODUCTOS;

const std::string kDocument = "0100000042";

// The sample invoice of cash box 01 on its DT 230 fiscal printer, `estado`
// ("C" paid for an annulment, " " unpaid for a reopen), with its products'
// stock kept in PRODUCTOS; the table S01 has no open order.
struct AtFiscalBox : FiscalBox {
    AtFiscalBox(const std::string& server, const char* estado) : FiscalBox(server) {
        printer.setText(layout::IMPRESORAS::MODELO, "DT 230");
        fx.write(printer);
        templates("DT", PF::Family::DT230);
        Record header = invoice();
        header.setText(T::ESTADO, estado);
        fx.write(header);
        long long time = 13000000;   // each line its own time key, as invoiced from an order
        for (Record line : fx.all(layout::FACTURAS_R::def)) {
            line.setText(layout::FACTURAS_R::MESA, "S01");
            line.setNum(layout::FACTURAS_R::HORA_RENGLON, ++time);
            fx.write(line);
        }
        for (const char* code : {"P01", "B07"}) {
            Record product(P::def);
            product.setText(P::CODIGO, code);
            product.setNum(P::EXISTENCIA, Decimal(1000, 2));
            fx.write(product);
        }
        fx.session.regEmpPar.setNum(layout::EMPRESAS::EXISTENCIA_EN_PRODUCTOS, 1);
    }
    std::optional<testing::CallUnderTest<DocumentQueryCall>> query;
};

// A document annulled in the records has its credit note written for the
// fiscal printer's program, or owed for the next start.
std::string creditNoteSentOrOwed(AtFiscalBox& f) {
    const auto header = f.fx.read(T::def, kDocument);
    if (!header || header->text(T::ESTADO) != "A") return "";
    const auto there = [&](const char* windowsPath) { return std::filesystem::exists(*f.fx.paths.resolve(windowsPath)); };
    if (there("DOCUMENTOS\\01-00000042.NCR") || there("DOCUMENTOS\\PENDIENTES\\0100000042.NCR")) return "";
    return "annulled without its credit note sent or owed";
}

const std::vector<std::string> kOwed = {"quedó anulado", "quedó reabierta"};

FaultSweepStep<AtFiscalBox> annulment() {
    return {.name = "annulment at a fiscal cash box",
            .make = [](const std::string& server) { return std::make_unique<AtFiscalBox>(server, "C"); },
            .files = {&T::def, &P::def, &layout::OPERACIONES::def, &layout::INVENTARIOS::def},
            .step = [](Runtime&, AtFiscalBox& f) { f.fx.host.click("btnAnular"); },
            .done = {"Documento anulado!"},
            .kept = kOwed,
            .answers = {{"Desea anular documento?", MsgAnswer::Yes}},
            .before = [](Runtime& rt, AtFiscalBox& f) {
                f.query.emplace(f.fx.host, rt, DocumentQueryCall::Request{.mode = DocumentQueryCall::Mode::Annul},
                                "FRMCONSULTADOCUMENTOS");
                f.fx.host.rowClick("ListViewDocumentos", 1);
            },
            .holds = creditNoteSentOrOwed};
}

FaultSweepStep<AtFiscalBox> reopen() {
    return {.name = "reopen at a fiscal cash box",
            .make = [](const std::string& server) { return std::make_unique<AtFiscalBox>(server, " "); },
            .files = {&T::def, &layout::PEDIDOS_T::def, &layout::PEDIDOS_R::def, &P::def, &layout::BLOQUEO::def},
            .step = [](Runtime&, AtFiscalBox& f) {
                f.fx.host.type("txtMesa", "S01");
                f.fx.host.key(keys::Enter);
            },
            .kept = kOwed,
            .answers = {{"Desea reabrir la mesa?", MsgAnswer::Yes}},
            .before = [](Runtime&, AtFiscalBox& f) { f.fx.host.start("FRMREABRIRMESA"); },
            .holds = creditNoteSentOrOwed};
}

// The reopen from the floor map, and the map drawn again after it.
FaultSweepStep<AtFiscalBox> reopenFromTheMap() {
    FaultSweepStep<AtFiscalBox> row = reopen();
    row.name = "reopen from the floor map, then the map";
    row.before = [](Runtime&, AtFiscalBox& f) {
        floortest::addArea(*f.fx.store, "1", "SALON");
        Record table = *f.fx.read(layout::MESAS::def, "S01");
        table.setText(layout::MESAS::AMBIENTE, "1");
        f.fx.write(table);
        f.fx.host.start("FRMESCOGERMESA");
        f.fx.host.click("btnReabrirMesa");
        if (!f.fx.host.find("FRMREABRIRMESA")) throw std::runtime_error("the reopen screen did not open");
    };
    return row;
}

// The supervisor's key of the annulment granted by a stand-in: the sweep
// is about the records and the printer.
struct Granted {
    bool registered = (registerAllForms(), true);   // before the stand-in takes the dialog's place
    testing::StandIns forms{{"FRMAUTORIZACION", testing::grantAuthorization}};
};

TEST(EveryOperationFault, AnnulmentAndReopenAtAFiscalCashBox) {
    Granted granted;
    testing::expectEveryOperationFault(annulment());
    testing::expectEveryOperationFault(reopen());
    testing::expectEveryOperationFault(reopenFromTheMap());
}

TEST(EveryOperationFaultFromThenOn, AnnulmentAndReopenAtAFiscalCashBox) {
    Granted granted;
    for (const auto& row : {annulment(), reopen(), reopenFromTheMap()})
        testing::expectEveryOperationFault(row, testing::Failing::FromThenOn);
}

TEST(EveryOperationFaultOnTheServer, AnnulmentAndReopenAtAFiscalCashBox) {
    Granted granted;
    testing::expectSampledOperationFaults(annulment());
    testing::expectSampledOperationFaults(reopen());
    testing::expectSampledOperationFaults(reopenFromTheMap());
}

} // namespace
} // namespace ludramek::fiscaltest
