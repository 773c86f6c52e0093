// The table operations that move an order's money with each of their store
// operations failing in turn (forms/testing/operation_faults.h): the whole
// order moved to another table, and the split by seat (the seat tables
// written as the split screen opens, then a unit moved to a seat).
#include "app/calls/tableops.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/consecutivos.h"
#include "forms/testing/calls.h"
#include "forms/testing/operation_faults.h"
#include "forms/testing/stand_in_forms.h"
#include "forms/testing/tableops.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace tabletest;
using testing::FaultSweepStep;
using testing::StandIns;

// Table 10's order of two lines, free tables 20 and 30 in area 1.
struct TwoTables : testing::Fixture {
    explicit TwoTables(const std::string& server) : Fixture(server) {
        loggedIn(session);
        floortest::addArea(*store, "1", "SALON");
        origin = addTable(*store, "10");
        addTable(*store, "20");
        addCounters(*store);
        addHeader(*store, "10");
        addLines(*store, {{"10", 9000000, 1, "CAFE", 2000, 150}, {"10", 9000001, 2, "TE", 1000, 100}});
        if (!store->create(layout::BLOQUEO::def)) throw std::runtime_error("create");
    }
    Record origin;
    StandIns kitchen{{"FRMIMPRIMIRCOMANDA", {}}, {"FRMIMPRIMIRCOMANDA2", {}}};
    std::optional<testing::CallUnderTest<MoveOrderCall>> move;
    std::optional<testing::CallUnderTest<SplitCall>> split;
};

std::vector<FaultSweepStep<TwoTables>> steps() {
    const auto make = [](const std::string& server) { return std::make_unique<TwoTables>(server); };
    const std::vector<const FileDef*> files = {&T::def, &R::def, &M::def, &layout::CONSECUTIVOS::def};
    const auto openSplit = [](Runtime& rt, TwoTables& f) {
        f.split.emplace(f.host, rt, SplitCall::Request{.table = {.code = "10", .table = f.origin}, .seats = 2});
    };
    return {
        {.name = "move",
         .make = make,
         .files = files,
         .step = [](Runtime&, TwoTables& f) {
             f.host.type("txtMesa", "20");
             f.host.key(keys::Enter);
         },
         .answers = {{"Desea mudar la mesa?", MsgAnswer::Yes}},
         .before = [](Runtime& rt, TwoTables& f) {
             f.move.emplace(f.host, rt, MoveOrderCall::Request{.table = {.code = "10", .table = f.origin}});
         }},
        {.name = "split, seat tables", .make = make, .files = files, .step = openSplit},
        {.name = "split, a unit to a seat",
         .make = make,
         .files = files,
         .step = [](Runtime&, TwoTables& f) { f.host.rowClick("ListViewPedidoOrigen", 1); },
         .before = openSplit},
    };
}

TEST(EveryOperationFault, MoveAndSplit) { testing::expectEveryOperationFault(steps()); }

TEST(EveryOperationFaultFromThenOn, MoveAndSplit) {
    testing::expectEveryOperationFault(steps(), testing::Failing::FromThenOn);
}

TEST(EveryOperationFaultOnTheServer, MoveAndSplit) { testing::expectSampledOperationFaults(steps()); }

} // namespace
} // namespace ludramek
