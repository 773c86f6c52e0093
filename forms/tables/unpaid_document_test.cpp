/*
 * Runs the search for a table's unpaid document against invoices written into a fresh store and
 * checks which document it picks. It also checks what the search reports when the invoice file
 * cannot be read. The ordinary cases go through a local helper that treats a failed read as a test
 * failure; the damaged-file case calls the search directly to look at the result.
 */
#include "sales/unpaid_document.h"
#include "data/testing/damaged_file.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::Fixture;

// The unpaid document of `code`; fails the test when the invoices cannot be read.
std::optional<std::string> unpaidDocument(Store& s, const std::string& code) {
    std::optional<std::string> document;
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value.
    EXPECT_FALSE(ludramek::unpaidDocument(s, code, document).failed());
    return document;
}

TEST(UnpaidDocument, LatestUnpaidDocumentOfTheTableOnly) {
    Fixture f;
    Store& s = *f.store;
    EXPECT_FALSE(unpaidDocument(s, padRight("01", 20)));   // no invoices yet
    addInvoice(s, "0100000001", "01", "20240301", "C");
    addInvoice(s, "0100000002", "01", "20240302", "P");
    addInvoice(s, "0100000003", "01", "20240303", "A");
    addInvoice(s, "0100000004", "01", "20240304", "*");
    // These two have no status, so only their table code keeps them out of the answer for 01.
    addInvoice(s, "0100000005", "0", "20240305");     // sorts before "01"
    addInvoice(s, "0100000006", "010", "20240305");   // sorts after it
    EXPECT_FALSE(unpaidDocument(s, padRight("01", 20)));

    // The later date has the lower document number, so picking the highest number would answer
    // 0100000020 and fail.
    addInvoice(s, "0100000020", "01", "20240302");
    addInvoice(s, "0100000010", "01", "20240304");
    EXPECT_EQ(unpaidDocument(s, padRight("01", 20)), "0100000010");   // the later date
    EXPECT_EQ(unpaidDocument(s, "010"), "0100000006");                 // short codes are padded
    EXPECT_FALSE(unpaidDocument(s, padRight("02", 20)));
}

TEST(UnpaidDocument, DamagedInvoiceFileIsAFailureNotAPaidTable) {
    Fixture f;
    addInvoice(*f.store, "0100000010", "01", "20240304");
    testing::damageRecordFile(f.dir / "DATA", "FACTURAS-T");
    std::optional<std::string> document;
    // Called without the helper, which would count the expected failure against the test.
    const ReadResult r = ludramek::unpaidDocument(*f.store, padRight("01", 20), document);
    EXPECT_EQ(r.problem(), "Problemas al leer FACTURAS-T: archivo dañado");
    EXPECT_FALSE(document);
}

} // namespace
} // namespace ludramek
