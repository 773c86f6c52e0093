// Two workstations pay the same debt at the same moment, each a process of
// its own (a worker of data/testing/child_process.h with its own store,
// runtime and payment screen): one payment lands, the other is refused and
// writes nothing. Both clocks stand at the same hundredth, so a second
// payment that got through would show as a second "CA" movement.
#include "app/headless.h"
#include "app/testing/recording_runner.h"
#include "app/runtime.h"
#include "data/clock.h"
#include "data/paths.h"
#include "data/testing/child_process.h"
#include "forms/all_forms.h"
#include "forms/receivables/debts.h"
#include "forms/receivables/testing/receivables.h"

#include <gtest/gtest.h>
#include <iostream>

namespace ludramek {
namespace {

using namespace receivablestest;
using test_support::startWorker;
using test_support::WorkerChannel;
namespace fs = std::filesystem;

const DateTime kPaidAt{2024, 3, 5, 16, 20, 0, 0};

// A workstation of the installation args[0]: opens the payment screen on
// debt 123 (60,00 owed), types 60 in cash, waits for the test, presses
// Aceptar and answers Yes; prints each message shown, one a line.
int payDebt123(const std::vector<std::string>& args, WorkerChannel& me) {
    const fs::path installation = args.at(0);
    auto store = Store::openFolder(installation / "DATA");
    FixedClock clock(kPaidAt);
    PathResolver paths(installation);
    Session session;
    RecordingRunner commands;
    HeadlessHost host;
    Runtime rt(host, *store, session, clock, paths, commands);
    host.attach(rt);
    registerAllForms();
    const ReceivablePaymentCall::Request debt123 = handOver(session, 123, 6000);
    host.start([&] { rt.call<ReceivablePaymentCall>(debt123); });
    typeInto(host, "txtMonto", 1, "60");
    me.signal();
    me.awaitParent();
    host.answerNext(MsgAnswer::Yes);
    host.answerNext(MsgAnswer::Ok);
    host.click("btnAceptar");
    for (const Message& m : host.messages) std::cout << m.text << "\n";
    const bool closed = host.openForms().empty();
    host.stop();
    return closed ? 0 : 1;
}

const bool kRegistered = test_support::registerWorker("pay-debt-123", &payDebt123);

TEST(ReceivablePaymentWorkstations, TwoPayingOneDebtAtOnceLandOnePayment) {
    const std::string asked = "Desea cancelar el documento?\n";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testing::Fixture f;
        account(f);
        paymentForms(f);
        auto a = startWorker("pay-debt-123", {f.dir.string()});
        auto b = startWorker("pay-debt-123", {f.dir.string()});
        ASSERT_TRUE(a->awaitSignal());
        ASSERT_TRUE(b->awaitSignal());
        a->release();
        b->release();
        const auto endedA = a->wait();
        const auto endedB = b->wait();
        ASSERT_EQ(endedA.exitCode, 0) << endedA.err;
        ASSERT_EQ(endedB.exitCode, 0) << endedB.err;

        // One was only asked; the other was told the balance had changed.
        std::vector<std::string> seen{endedA.out, endedB.out};
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (std::vector<std::string>{asked, asked + "Saldo de la deuda cambió!\n"}));

        std::vector<Record> movements;
        ASSERT_TRUE(movementsOf(*f.store, kCliente, movements).found());
        std::vector<Record> payments;   // today's afternoon payments of debt 123
        for (const Record& m : movements)
            if (m.num(C::REFERENCIA).toInt() == 123 && m.text(C::TIPO) == "CA" && m.text(C::HORA) >= "16200000")
                payments.push_back(m);
        ASSERT_EQ(payments.size(), 1u);
        EXPECT_EQ(payments[0].text(C::HORA), "16200000");
        EXPECT_EQ(payments[0].num(C::MONTO), money(-6000));
        EXPECT_EQ(payments[0].num(C::TOTAL_RECIBIDO), money(6000));
        EXPECT_TRUE(openDebts(movements).front().referencia != 123);
    }
}

} // namespace
} // namespace ludramek
