/*
 * Pins down report files byte for byte, and with them the heading lines and number pictures that
 * go into them. The file tests build a report through create, write and finish, then read it back
 * from a scratch folder. The heading and picture tests need no file and compare returned strings,
 * blanks included.
 */
#include "printing/reports/report_file.h"

#include "data/picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace ludramek::printing {
namespace {

std::string slurp(const std::filesystem::path& p) {
    // Binary mode keeps the CR LF pairs as they were written, so the comparison sees the real
    // bytes.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path scratch(const char* name) {
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("report_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(ReportFile, LinesAreFortyTwoBytesWithAdvancingAsEmptyLines) {
    const auto file = scratch("R.TXT");
    {
        ReportFile f;
        ASSERT_TRUE(f.create(file));
        f.write("  ABC", 1);
        // Fifty characters are cut to 42, and an advancing of 3 puts two bare CR LF pairs before
        // them.
        f.write(std::string(50, 'X'), 3);
        f.write("", 1);
        ASSERT_TRUE(f.finish());
    }
    const std::string line1 = "  ABC" + std::string(37, ' ') + "\r\n";
    const std::string line2 = "\r\n\r\n" + std::string(42, 'X') + "\r\n";
    const std::string line3 = std::string(42, ' ') + "\r\n";
    EXPECT_EQ(slurp(file), line1 + line2 + line3);

    // A rebuild that writes nothing leaves an empty file, not the earlier report.
    ReportFile again;
    ASSERT_TRUE(again.create(file));
    ASSERT_TRUE(again.finish());
    EXPECT_EQ(slurp(file), "");
}

TEST(ReportFile, AFileThatCannotBeCreatedIsReported) {
    ReportFile f;
    // The missing folder makes create fail; the write after it is then ignored, and finish must
    // still tell the failure.
    EXPECT_FALSE(f.create(scratch("R.TXT").parent_path() / "no-such-folder" / "R.TXT"));
    f.write("lost");
    EXPECT_FALSE(f.finish());
}

TEST(ReportHeading, CompanyDateAndRuleLines) {
    // The name is cut after its thirtieth character, the N of NOMBRE, and the last two digits of
    // the clock, 07, are not shown.
    const auto h = ReportHeading::make("1", "RESTAURANTE DE PRUEBA CON UN NOMBRE MUY LARGO", "20261214", "13452207");
    EXPECT_EQ(h.companyLine(), "  001 RESTAURANTE DE PRUEBA CON UN N      ");
    EXPECT_EQ(h.dateTimeLine(), "  Fecha: 14/12/2026  Hora: 13:45:22       ");
    EXPECT_EQ(ReportHeading::fiscalIdLine("RIF:", "J-12345678-9"), "  RIF:       J-12345678-9                 ");
    EXPECT_EQ(reportRule(), "  " + std::string(40, '-'));
    EXPECT_EQ(ReportLine().put(41, "ABCD").text(), std::string(40, ' ') + "AB");
}

TEST(ReportPictures, AmountsAndQuantitiesAsTheReportsPrintThem) {
    struct Case {
        const char* value;
        const char* picture;
        bool blankWhenZero;
        const char* printed;
    } cases[] = {
        {"1234567.89", "ZZ,ZZZ,ZZZ,ZZ9.99", false, "     1,234,567.89"},
        {"1234567.5", "ZZ,ZZZ,ZZZ,ZZ9.99", false, "     1,234,567.50"},
        {"0", "ZZ,ZZZ,ZZZ,ZZ9.99", false, "             0.00"},
        {"1234.5", "ZZ,ZZZ,ZZZ,ZZ9.99", false, "         1,234.50"},
        {"1234567.89", "ZZZZ,ZZ9.99", false, "1234,567.89"},
        {"12345678.9", "ZZZZ,ZZ9.99", false, "2345,678.90"},
        {"0.5", "ZZZZ,ZZ9.99", false, "       0.50"},
        {"0.5", "ZZZZZ.999", true, "     .500"},
        {"3", "ZZZZZ.999", true, "    3.000"},
        {"0", "ZZZZZ.999", true, "         "},
        {"0", "ZZZZ,ZZ9.99", false, "       0.00"},
        {"-1234.5", "ZZZ,ZZZ,ZZ9.99-", false, "      1,234.50-"},
    };
    // ZZZZ,ZZ9.99 has seven places before the point, so the eight digits of 12345678.9 lose their
    // leading 1 and print as 2345,678.90.
    for (const auto& c : cases)
        EXPECT_EQ(editNumber(*Decimal::parse(c.value), c.picture, DecimalMark::Point, c.blankWhenZero), c.printed)
            << c.value << " in " << c.picture;
}

} // namespace
} // namespace ludramek::printing
