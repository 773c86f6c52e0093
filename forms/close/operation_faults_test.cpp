// The Z close with each of its store operations failing in turn
// (forms/testing/operation_faults.h): the day of box 01 moved to history,
// its reports printed, the fiscal Z sent.
#include "app/calls/close.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/cierres.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/gastos.h"
#include "data/layouts/gastos_h.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "forms/close/testing/close_day.h"
#include "forms/testing/calls.h"
#include "forms/testing/operation_faults.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::FaultSweepStep;

// The close's fixture day at the close screen (box 01 with its fiscal
// printer 001 and its report printer 002), closed by a supervisor.
struct DayToClose : close_testing::CloseScreenDay {
    explicit DayToClose(const std::string& server) : CloseScreenDay(server) {}
    std::optional<testing::CallUnderTest<CloseCall>> call;
};

FaultSweepStep<DayToClose> zCloseStep() {
    return {.name = "Z close",
            .make = [](const std::string& server) { return std::make_unique<DayToClose>(server); },
            .files = {&layout::FACTURAS_T::def, &layout::FACTURAS_R::def, &layout::HISTORICO_T::def,
                      &layout::HISTORICO_R::def, &layout::CIERRES::def, &layout::GASTOS::def,
                      &layout::GASTOS_H::def, &layout::CUENTASPORCOBRAR::def, &layout::CONTEODINERO::def,
                      &layout::AUDITORIAS::def, &layout::CONSECUTIVOS::def},
            .step = [](Runtime&, DayToClose& f) { f.host.click("btnAceptar"); },
            .done = {"Ventas Borradas y Caja Inicializada con Exito!"},
            .answers = {{"Está Seguro de Imprimir el CORTE Z del Sistema?", MsgAnswer::Yes},
                        {"Desea Borrar Ventas e Inicializar la Caja?", MsgAnswer::Yes},
                        {"Está Seguro de realizar el CORTE Z de la Impresora?", MsgAnswer::Yes}},
            .before = [](Runtime& rt, DayToClose& f) {
                f.call.emplace(f.host, rt, CloseCall::Request{.kind = CloseCall::Kind::Z});
                f.host.select("cmbCaja", 1);
            }};
}

TEST(EveryOperationFault, ZClose) { testing::expectEveryOperationFault(zCloseStep()); }

TEST(EveryOperationFaultFromThenOn, ZClose) {
    testing::expectEveryOperationFault(zCloseStep(), testing::Failing::FromThenOn);
}

TEST(EveryOperationFaultOnTheServer, ZClose) { testing::expectSampledOperationFaults(zCloseStep()); }

} // namespace
} // namespace ludramek
