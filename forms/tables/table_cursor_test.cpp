#include "sales/table_cursor.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/pedidos_r.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::Fixture;
namespace PR = layout::PEDIDOS_R;
namespace FT = layout::FACTURAS_T;

// One forward pass, as a map redraw makes it: tables asked for in code order,
// some without records, some passed over, one stopped early.
TEST(TableRangeCursor, OneForwardPassOverTheTablesAskedFor) {
    Fixture f;
    Store& s = *f.store;
    addLine(s, "01", "10000000", "A1");
    addLine(s, "01", "11000000", "A2");
    addLine(s, "02", "10000000", "B1");   // a table nobody asks for
    addLine(s, "04", "09000000", "D1");
    addLine(s, "04", "10000000", "D2");
    addLine(s, "04", "12000000", "D3");
    addLine(s, "05", "10000000", "E1");

    struct Ask {
        const char* table;
        int stopAfter;   // 0: read all
        std::vector<std::string> seen;
    };
    const std::vector<Ask> asks = {
        {"01", 1, {"A1"}},            // stopped early; A2 is passed over
        {"03", 0, {}},                // no records; B1 lies before it
        {"04", 0, {"D1", "D2", "D3"}},
        {"05", 0, {"E1"}},
        {"06", 0, {}},                // after the last record
        {"07", 0, {}},
    };
    auto lines = s.connect(PR::def);
    lines->open(OpenMode::Input);
    TableRangeCursor cursor(*lines, 0, PR::MESA);
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.table);
        std::vector<std::string> seen;
        cursor.forEach(a.table, [&](const Record& r) {
            seen.emplace_back(trimRight(r.text(PR::DESCRIPCION)));
            return a.stopAfter == 0 || int(seen.size()) < a.stopAfter;
        });
        EXPECT_EQ(seen, a.seen);
    }
    lines->close();
}

TEST(TableRangeCursor, AlternateKeyWithDatesAndAMissingFile) {
    Fixture f;
    Store& s = *f.store;
    {   // no invoice file yet: nothing for any table
        auto invoices = s.connect(FT::def);
        invoices->open(OpenMode::Input);
        TableRangeCursor cursor(*invoices, 3, FT::MESA);
        int seen = 0;
        cursor.forEach("01", [&](const Record&) { return ++seen > 0; });
        EXPECT_EQ(seen, 0);
    }
    addInvoice(s, "0100000002", "01", "20240305");
    addInvoice(s, "0100000001", "01", "20240301");
    addInvoice(s, "0100000003", "010", "20240301");   // begins like "01"
    auto invoices = s.connect(FT::def);
    invoices->open(OpenMode::Input);
    TableRangeCursor cursor(*invoices, 3, FT::MESA);
    std::vector<std::string> seen;
    cursor.forEach("01", [&](const Record& r) {
        seen.emplace_back(r.text(FT::DOCUMENTO));
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0100000001", "0100000002"}));   // by date
    seen.clear();
    cursor.forEach("010", [&](const Record& r) {
        seen.emplace_back(r.text(FT::DOCUMENTO));
        return true;
    });
    EXPECT_EQ(seen, std::vector<std::string>{"0100000003"});
    invoices->close();
}

} // namespace
} // namespace ludramek
