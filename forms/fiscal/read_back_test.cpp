#include "forms/fiscal/read_back.h"
#include "forms/fiscal/testing/fiscal.h"

#include "data/layouts/facturas_t.h"
#include "forms/testing/store_faults.h"

namespace ludramek::fiscaltest {
namespace {

namespace T = layout::FACTURAS_T;

class ReadBackFaults : public FiscalForms {};

// The printer answered its numbers, and the invoice's rewrite meets a store
// fault: the cashier reads its cause and what stays (the document printed,
// its number not stored); any other failure is told as it always was.
TEST_F(ReadBackFaults, ARefusedRewriteSaysWhyAndWhatStays) {
    const std::string printedOnly = "El documento 0100000042 quedó impreso. Su número fiscal no fue actualizado.";
    const std::string before(invoice().text(T::NUMERO_FISCAL));
    ReadBack got = ReadBack::Stored;
    testing::expectEachTellsItsFault(
        {{StoreFault::DiskFull, "Problemas con FACTURAS-T: el disco está lleno! " + printedOnly},
         {StoreFault::NoServer, "Problemas con FACTURAS-T: sin conexión con el servidor de datos! " + printedOnly},
         {StoreFault::Damaged, "Problemas al actualizar datos fiscales en facturas títulos!"}},
        1,   // the read-back's one change
        [this]() -> testing::Fixture& { return fx; },
        [&](testing::Fixture& f, Runtime& rt) {
            f.host.start([&] { got = readBackFiscalNumbers(rt, "0100000042", false, T::def); });
        },
        [&](testing::Fixture&) {
            EXPECT_EQ(got, ReadBack::NotStored);
            EXPECT_EQ(invoice().text(T::NUMERO_FISCAL), before);
        });
}

} // namespace
} // namespace ludramek::fiscaltest
