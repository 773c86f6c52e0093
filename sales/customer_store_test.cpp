// Two cashiers naming the same customer at once, on both stores: the one
// that meets the customer in the other's unit of work waits for that unit
// and goes on, so both customers' data land, one after the other.
#include "sales/customer_store.h"
#include "data/layouts/clientes.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace ludramek {
namespace {

using namespace store_testing;
namespace CL = layout::CLIENTES;

constexpr int kRounds = 20;

// Two workstations on one data folder (on a server, one database) with an
// empty customers file.
class TwoCashiers : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(tmp.path);
        stores[0] = Store::createFolder(tmp.path);
        stores[1] = Store::openFolder(tmp.path);
        ASSERT_TRUE(stores[0]->create(CL::def));
    }
    std::string nameOnFile(const std::string& id) {
        Record r(CL::def);
        r.setText(CL::RIF, id);
        const ReadResult read = readRecord(*stores[0], r);
        return read.found() ? std::string(r.trimmed(CL::NOMBRE)) : read.problem();
    }

    TempFolder tmp;
    std::unique_ptr<Store> stores[2];
};

// Each round both store one customer, new in even rounds, on file in odd
// ones (the even round's).
TEST_P(TwoCashiers, BothStoringOneCustomerAtOnceGoOn) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string id = "V" + std::to_string(10000000 + round / 2);
        std::string told[2];
        std::latch together(2);
        {
            std::jthread cashiers[2];
            for (int c = 0; c < 2; ++c)
                cashiers[c] = std::jthread([&, c] {
                    CustomerEntry e{.id = id, .name = "CLIENTE " + std::to_string(c), .address = "CARACAS"};
                    Record stored(CL::def);
                    together.arrive_and_wait();
                    told[c] = storeCustomer(*stores[c], e, stored);
                });
        }
        EXPECT_EQ(told[0], "");
        EXPECT_EQ(told[1], "");
        const std::string name = nameOnFile(id);
        EXPECT_TRUE(name == "CLIENTE 0" || name == "CLIENTE 1") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, TwoCashiers, ::testing::Values(Backend::Embedded, Backend::Server), backendName);

} // namespace
} // namespace ludramek
