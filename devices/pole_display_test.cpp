/*
 * Checks the records column by column, then the display file and the order of the batch programs.
 * The record tests call the builders directly with amounts in cents; the last test drives a
 * display over a temporary folder, with a runner that lists its commands, and compares the written
 * file byte for byte with a stored one.
 */
#include "devices/pole_display.h"
#include "app/testing/recording_runner.h"
#include "data/testing/store.h"
#include "data/text1252.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace ludramek {
namespace {

// The second argument is the number of decimals: money(1275) is 12.75 and qty(250) is 0.250.
Decimal money(long long cents) { return Decimal(cents, 2); }
Decimal qty(long long thousandths) { return Decimal(thousandths, 3); }

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(PoleDisplay, LineRecords) {
    // `figures` is the left half of the record, `text` the right half before padding.
    struct Case { const char* what; std::string description; long long price, quantity, total; bool byQuantity;
                  std::string figures; std::string text; };
    // In the last row the literal is split after \x01 because the hexadecimal escape would
    // otherwise take the "C" as one more digit.
    const std::vector<Case> cases = {
        {"one unit", "CAFE", 500, 1000, 0, true, "CANT: 01 PVP:   5,00", "CAFE"},
        {"weighed", "QUESO", 123450, 250, 0, true, "CANT: 00 PVP: 234,50", "QUESO"},
        {"hundreds of units", "PAN", 100500, 125000, 0, true, "CANT: 25 PVP: 005,00", "PAN"},
        {"order total layout", "ARROZ CON POLLO A LA CRIOLLA", 1275, 1000, 2550, false,
         "(  25,50)      12,75", "ARROZ CON POLLO A LA"},
        {"control characters never reach the display", std::string("A\tB\x01" "C"), 100, 1000, 100, false,
         "(   1,00)       1,00", "A B C"},
    };
    for (const Case& c : cases) {
        const std::string record =
            poleLineRecord(c.description, money(c.price), qty(c.quantity), money(c.total), c.byQuantity);
        // Fatal on purpose: substr(20) below throws on a record shorter than 20.
        ASSERT_EQ(record.size(), 40u) << c.what;
        EXPECT_EQ(record.substr(0, 20), c.figures) << c.what;
        EXPECT_EQ(record.substr(20), padRight(c.text, 20)) << c.what;
    }
}

TEST(PoleDisplay, TotalRecords) {
    EXPECT_EQ(poleTotalRecord(money(0)), "        0,00        TOTAL A CANCELAR...:");
    EXPECT_EQ(poleTotalRecord(money(123450)), "     1234,50        TOTAL A CANCELAR...:");
    // 12345678901.00 loses its two highest digits to fit nine columns.
    EXPECT_EQ(poleTotalRecord(money(1234567890100)), "345678901,00        TOTAL A CANCELAR...:");
}

TEST(PoleDisplay, LineWrittenToTheDisplayFileAndShown) {
    store_testing::TempFolder dir;
    const PathResolver paths(dir.path);
    RecordingRunner commands;
    const PoleDisplay display{.commands = commands, .paths = paths, .quantityLayout = true};
    std::filesystem::create_directories(paths.resolve(kPoleDisplayFile).value().parent_path());
    // The description has 27 characters, so the cut to 20 is covered too.
    poleDisplayLine(display, "HAMBURGUESA DOBLE CON QUESO", money(500), qty(2000), money(1000));
    EXPECT_EQ(fileBytes(paths.resolve(kPoleDisplayFile).value()),
              fileBytes(std::filesystem::path(LUDRAMEK_SOURCE) / "devices/golden/visor_cantidad.txt"));
    EXPECT_EQ(commands.lines, (std::vector<std::string>{"RVISOR.BAT", "VISOR.BAT"}));
    poleDisplayMessage(display);
    EXPECT_EQ(commands.lines.back(), "MENSAJE.BAT");
    // The standing message must leave the line's file as it was.
    EXPECT_EQ(fileBytes(paths.resolve(kPoleDisplayFile).value()),
              fileBytes(std::filesystem::path(LUDRAMEK_SOURCE) / "devices/golden/visor_cantidad.txt"));
}

} // namespace
} // namespace ludramek
