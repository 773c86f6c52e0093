// A receivable's payment with each of its store operations failing in turn
// (forms/testing/operation_faults.h).
#include "forms/receivables/testing/receivables.h"
#include "forms/testing/calls.h"
#include "forms/testing/operation_faults.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace receivablestest;
using testing::FaultSweepStep;

// The customer's account, debt 123 owing 60,00 paid with 150,00 in cash.
struct OwedDebt : testing::Fixture {
    // The clock is set to a fixed moment, so the payment gets the same time of day in its key on
    // each run.
    explicit OwedDebt(const std::string& server) : Fixture(server) {
        account(*this);
        paymentForms(*this);
        clock.set({2024, 3, 5, 16, 20, 0, 0});
    }
    // Left empty at construction because the call needs a Runtime, which the step's before
    // function is the first to receive.
    std::optional<testing::CallUnderTest<ReceivablePaymentCall>> pay;
};

// Opening the screen and typing the amount belong to before, so the step under test is just the
// click that records the payment. The 150 typed covers the 60,00 owed, which takes accept past its
// shortage check to the question answered Yes.
FaultSweepStep<OwedDebt> paymentStep() {
    return {.name = "receivable payment",
            .make = [](const std::string& server) { return std::make_unique<OwedDebt>(server); },
            .files = {&C::def},
            .step = [](Runtime&, OwedDebt& f) { f.host.click("btnAceptar"); },
            .answers = {{"Desea cancelar el documento?", MsgAnswer::Yes}},
            .before = [](Runtime& rt, OwedDebt& f) {
                f.pay.emplace(f.host, rt, handOver(f.session, 123, 6000));
                typeInto(f.host, "txtMonto", 1, "150");
            }};
}

TEST(EveryOperationFault, ReceivablePayment) { testing::expectEveryOperationFault(paymentStep()); }

// The same step as above, but the store keeps failing after the first fault.
TEST(EveryOperationFaultFromThenOn, ReceivablePayment) {
    testing::expectEveryOperationFault(paymentStep(), testing::Failing::FromThenOn);
}

TEST(EveryOperationFaultOnTheServer, ReceivablePayment) { testing::expectSampledOperationFaults(paymentStep()); }

} // namespace
} // namespace ludramek
