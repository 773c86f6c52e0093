// A Z close killed at random moments, many times: the files hold either the
// whole close or none of it.
#include "data/testing/child_process.h"
#include "sales/testing/close_day.h"
#include "sales/z_close.h"
#include "data/layouts/cierres.h"
#include "data/layouts/historico_t.h"

#include <gtest/gtest.h>
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

namespace ludramek {
namespace {

using namespace close_testing;
using test_support::WorkerChannel;

// Computes box 01's values and runs its Z close on the data folder args[0].
int closeBox01(const std::vector<std::string>& args, WorkerChannel& me) {
    auto store = Store::openFolder(args.at(0));
    Record reg07(layout::CAJAS::def), empresa(layout::EMPRESAS::def);
    CloseValues v;
    // Done before the signal, so that the kill delay is not spent on computing values. Exit code 2
    // sets this failure apart from a close that was refused, which gives 1.
    if (computeCloseValues(*store, {"01", &reg07, &empresa, {}, 0}, v).failed()) return 2;
    ZCloseRequest req;
    req.caja = "01";
    // Must equal box 01's counter in the test day, or the close stops at its first step.
    req.numeroCierre = "00000012";
    req.fechaCierre = req.fechaSistema = "20240305";
    req.horaCierre = "12000000";
    req.usuario = "CARMEN PEREZ";
    req.borraAuditorias = true;
    // Points into v, which has to outlive the close.
    req.movable = &v.movable;
    // The parent starts its delay only after this handshake, so the kill is timed from about the
    // start of runZClose.
    me.signal();
    me.awaitParent();
    const ZCloseResult r = runZClose(*store, req);
    std::cout << (r.done ? "done" : r.message) << std::endl;
    return r.done ? 0 : 1;
}

const bool kRegistered = test_support::registerWorker("z-close-01", &closeBox01);

TEST(ZCloseKilled, NeverLeavesAHalfClose) {
    // A fixed seed repeats the same delays, from 0 to just under 40 ms, though where each kill
    // lands still depends on the machine.
    std::mt19937 random(20240305);
    int whole = 0, none = 0;
    for (int round = 0; round < 12; ++round) {
        CloseDay f;
        // Adds 50 documents, 0100000010 to 0100000059, to the day's own, giving the close more to
        // move.
        for (int i = 10; i < 60; ++i) document(*f.store, 'C', "01000000" + std::to_string(i), 1000 + i, 3);
        auto worker = test_support::startWorker("z-close-01", {f.store->folder().string()});
        ASSERT_TRUE(worker->awaitSignal());
        worker->release();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        worker->kill();
        // The files are examined only once the process is gone.
        worker->wait();

        const size_t closes = f.all(layout::CIERRES::def).size();
        const size_t history = f.all(layout::HISTORICO_T::def).size();
        const size_t left = f.all(T::def).size();
        const size_t linesLeft = f.all(R::def).size();
        // The close record decides which state to expect; a count other than 0 or 1 fails in the
        // else branch.
        if (closes == 1) {
            ++whole;
            // 53 moved and 2 left make up the same 55 documents found when nothing was closed.
            EXPECT_EQ(history, 53u);
            EXPECT_EQ(left, 2u);
            EXPECT_EQ(linesLeft, 4u);
            // The close removes only its own box's cash count, so another one remains.
            EXPECT_TRUE(f.all(layout::CONTEODINERO::def).size() == 1u);
        } else {
            ++none;
            EXPECT_EQ(closes, 0u);
            EXPECT_EQ(history, 0u);
            EXPECT_EQ(left, 55u);
            EXPECT_EQ(f.all(layout::GASTOS::def).size(), 3u);
            // A counter advanced without the rest would read 00000013.
            EXPECT_EQ(f.read(countersKey())->text(layout::CONSECUTIVOS::CONTADOR_CIERRE[0]),
                      "00000012");
        }
    }
    // The split depends on timing, so it is printed and not checked.
    std::cout << "whole closes: " << whole << ", none: " << none << std::endl;
}

} // namespace
} // namespace ludramek
