// The cash count saved and printed with each of its store operations
// failing in turn (forms/testing/operation_faults.h).
#include "app/testing/headless_driving.h"
#include "data/layouts/cajas.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/usuarios.h"
#include "forms/cashcount/testing/cashcount.h"
#include "forms/testing/operation_faults.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::FaultSweepStep;

// Box 02 counted in three denominations and a fixed fund, its report for
// printer 002.
struct CountedBox : testing::Fixture {
    // Builds everything the cash count needs, so that each fixture made from it starts from the
    // same data and no run sees what an earlier one saved.
    explicit CountedBox(const std::string& server) : Fixture(server) {
        cashtest::company(*this);
        clock.set({2024, 3, 5, 18, 30, 15, 42});
        load(R"({"DENOMINACIONES": [{"CODIGO": "01", "NOMBRE": "100", "VALOR": "100"},
                                    {"CODIGO": "02", "NOMBRE": "10", "VALOR": "10"},
                                    {"CODIGO": "03", "NOMBRE": "0,50", "VALOR": "0.5"}],
                 "CAJAS": [{"CAJA": "01", "NOMBRE": "CAJA PRINCIPAL", "SERIE": "01", "IMPRESORA-CIERRE": "002"},
                           {"CAJA": "02", "NOMBRE": "BARRA", "SERIE": "01", "IMPRESORA-CIERRE": "002"}],
                 "IMPRESORAS": [{"IMPRESORA": "002", "NOMBRE": "OFICINA", "COMANDO": "IMPRIMIR.BAT",
                                 "COMANDO-FINAL": "/COPIAS:1"}]})");
        // CONTEODINERO must exist, still empty, before the count is saved. The failure is thrown
        // because googletest's fatal assertions cannot be used in a constructor.
        if (!store->create(layout::CONTEODINERO::def)) throw std::runtime_error("create CONTEODINERO");
        session.regUsrPar.setNum(layout::USUARIOS::TODAS_LAS_CAJAS, 1);
        session.reg07Par.setNum(layout::CAJAS::CAJA, 2);
    }
    void type(const char* name, int n, const std::string& text) { test_support::typeInto(host, name, n, text); }
};

// Opening and filling the screen belongs to `before`, and the step is the single click on
// btnAceptar, which keeps the work under test down to saving and printing. The Yes to the print
// question takes the sweep into the report as well.
FaultSweepStep<CountedBox> countStep() {
    return {.name = "cash count",
            .make = [](const std::string& server) { return std::make_unique<CountedBox>(server); },
            .files = {&layout::CONTEODINERO::def},
            .step = [](Runtime&, CountedBox& f) { f.host.click("btnAceptar"); },
            .done = {"Conteo actualizado correctamente!"},
            .answers = {{"Desea Imprimir el Conteo de Dinero?", MsgAnswer::Yes}},
            .before = [](Runtime&, CountedBox& f) {
                f.host.start("FRMCONTARDINERO");
                f.host.select("cmbCaja", 2);
                // Each of the three denominations gets a count other than zero, so all of them
                // take part in what is saved.
                f.type("txtCantidad", 1, "3");
                f.type("txtCantidad", 2, "4");
                f.type("txtCantidad", 3, "1");
                f.type("txtAdicional", 1, "200");
                f.host.select("cmbImpresoraCierre", 0);
            }};
}

TEST(EveryOperationFault, CashCount) { testing::expectEveryOperationFault(countStep()); }

// Here the store does not recover after the failing operation, so whatever the screen does next,
// such as undoing or reporting, meets failures too.
TEST(EveryOperationFaultFromThenOn, CashCount) {
    testing::expectEveryOperationFault(countStep(), testing::Failing::FromThenOn);
}

// Uses the same step but tries a sample of the operations instead of each one.
TEST(EveryOperationFaultOnTheServer, CashCount) { testing::expectSampledOperationFaults(countStep()); }

} // namespace
} // namespace ludramek
