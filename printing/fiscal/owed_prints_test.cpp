#include "printing/fiscal/owed_prints.h"
#include "data/paths.h"
#include "data/testing/child_process.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ludramek::printing::fiscal {
namespace {

using store_testing::TempFolder;

const OwedPrint kNote{"0300000901", "frmImprimirDT230", "S01"};

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

constexpr const char* kFolder = "PENDIENTES";

std::vector<std::string> claimable(const PathResolver& paths) {
    std::vector<std::string> out;
    for (const OwedPrintClaim& c : OwedPrintClaim::claimAll(paths, kFolder)) out.push_back(c.print().document);
    return out;
}

// A promised note is on the disk at once, held while its promise lives (no
// other workstation picks it up meanwhile), owed once let go, and gone once
// settled.
TEST(OwedPrints, APromiseIsWrittenHeldOwedAndSettled) {
    TempFolder dir;
    const PathResolver paths(dir.path);
    const auto folder = dir.path / "PENDIENTES";
    const auto file = folder / "0300000901.NCR";
    std::string why;
    {
        auto promised = OwedPrintClaim::promise(paths, kFolder, kNote, why);
        ASSERT_TRUE(promised) << why;
        EXPECT_FALSE(promised->inherited());
        EXPECT_EQ(contents(file), "frmImprimirDT230\r\nS01                 \r\n");
        EXPECT_TRUE(claimable(paths).empty());
    }
    auto claims = OwedPrintClaim::claimAll(paths, kFolder);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].print().form, "frmImprimirDT230");
    EXPECT_EQ(claims[0].print().table, "S01                 ");
    EXPECT_TRUE(claimable(paths).empty());   // held by `claims`
    claims[0].settle();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(claimable(paths).empty());
}

// A note of a document already owed is taken over by a new promise; a file
// that is no owed note is neither claimed nor removed; a folder that cannot
// be made refuses the promise, saying why.
TEST(OwedPrints, AnEarlierNoteIsTakenOverAndOtherFilesAreLeftAlone) {
    TempFolder dir;
    const PathResolver paths(dir.path);
    const auto folder = dir.path / "PENDIENTES";
    std::string why;
    OwedPrintClaim::promise(paths, kFolder, kNote, why)->release();
    auto again = OwedPrintClaim::promise(paths, kFolder, {"0300000901", "frmImprimirPP9", ""}, why);
    ASSERT_TRUE(again) << why;
    EXPECT_TRUE(again->inherited());
    EXPECT_FALSE(OwedPrintClaim::promise(paths, kFolder, kNote, why));   // held by `again`
    EXPECT_EQ(why, "otra estación está enviando la nota de crédito de este documento");
    again->release();

    std::ofstream(folder / "0300000902.NCR") << "half a note";
    std::ofstream(folder / "NOTAS.NCR") << "frmImprimirDT230\r\nS01                 \r\n";
    const auto claims = OwedPrintClaim::claimAll(paths, kFolder);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].print().form, "frmImprimirPP9");
    EXPECT_TRUE(std::filesystem::exists(folder / "0300000902.NCR"));
    EXPECT_TRUE(std::filesystem::exists(folder / "NOTAS.NCR"));

    std::ofstream(dir.path / "ARCHIVO") << "";
    EXPECT_FALSE(OwedPrintClaim::promise(paths, "ARCHIVO\\PENDIENTES", kNote, why));
    EXPECT_EQ(why, "0300000901.NCR una parte de su camino no es una carpeta");
    // A failure of the system is told in the safe-file layer's words.
    test_support::FileSizeLimit limit(10);
    EXPECT_FALSE(OwedPrintClaim::promise(paths, kFolder, {"0300000903", "frmImprimirDT230", "S01"}, why));
    EXPECT_EQ(why, "el archivo es demasiado grande");
    EXPECT_FALSE(std::filesystem::exists(folder / "0300000903.NCR"));
}

} // namespace
} // namespace ludramek::printing::fiscal
