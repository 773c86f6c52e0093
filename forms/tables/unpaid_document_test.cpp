#include "forms/tables/unpaid_document.h"
#include "forms/tables/floor_test_records.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::Fixture;

TEST(UnpaidDocument, LatestUnpaidDocumentOfTheTableOnly) {
    Fixture f;
    Store& s = *f.store;
    EXPECT_FALSE(unpaidDocument(s, padRight("01", 20)));   // no invoices yet
    addInvoice(s, "0100000001", "01", "20240301", "C");
    addInvoice(s, "0100000002", "01", "20240302", "P");
    addInvoice(s, "0100000003", "01", "20240303", "A");
    addInvoice(s, "0100000004", "01", "20240304", "*");
    addInvoice(s, "0100000005", "0", "20240305");     // sorts before "01"
    addInvoice(s, "0100000006", "010", "20240305");   // sorts after it
    EXPECT_FALSE(unpaidDocument(s, padRight("01", 20)));

    addInvoice(s, "0100000020", "01", "20240302");
    addInvoice(s, "0100000010", "01", "20240304");
    EXPECT_EQ(unpaidDocument(s, padRight("01", 20)), "0100000010");   // the later date
    EXPECT_EQ(unpaidDocument(s, "010"), "0100000006");                 // short codes are padded
    EXPECT_FALSE(unpaidDocument(s, padRight("02", 20)));
}

} // namespace
} // namespace ludramek
