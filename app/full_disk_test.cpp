// A full disk and a folder that cannot be written, tried at the real screens:
// the `ludramek` program itself, headless, on a copy of the demonstration
// installation one of whose folders is a small filesystem of the run's own
// (a tmpfs mounted in a mount namespace made for the run, so the machine's
// mounts are never touched). A file is written whole or not at all: no empty
// or half file is left, no fiscal command file without its payments file,
// the interface program is not called, and the cashier hears the cause.
#include "app/testing/demo_install.h"
#include "app/testing/exchange_roads.h"
#include "data/testing/child_process.h"
#include "data/testing/golden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace ludramek;
using namespace ludramek::test_support;

namespace {

struct Row {
    const char* what;
    const char* folder;   // the folder of the installation that is a small filesystem
    // Shell lines that fill it ("$F" is the folder) once mounted.
    const char* fill;
    int pages;            // its size, in pages of 4 kB
    std::string script;
    // What the folder holds when the run ends, one "SIZE NAME" line each, sorted.
    std::string left;
};

const Row kRows[] = {
    // Room for the command file only: neither is put in place, and the
    // interface program never sees them.
    {"the fiscal command files with room for one", "DOCUMENTOS", "head -c 4096 /dev/zero > \"$F/relleno\"", 2,
     kFiscalInvoice + R"(expect message "No se pudo escribir DOCUMENTOS\\03-00000001.PAG: el disco está lleno! El documento no fue enviado a la impresora fiscal."
expect file SALIDA/FISCAL/03-00000001.FAC missing
)",
     "4096 relleno\n"},
    {"a printed document on a full disk", "DOCUMENTOS", "head -c 4096 /dev/zero > \"$F/relleno\"", 1,
     kPrintedDocument + R"(expect message "No se pudo escribir el documento DOCUMENTOS\\01-00000001.TXT: el disco está lleno!"
expect file SALIDA/CAJA1/01-00000001.TXT missing
)",
     "4096 relleno\n"},
    {"a pre-bill on a full disk", "DOCUMENTOS", "head -c 4096 /dev/zero > \"$F/relleno\"", 1,
     kOrderScreen + R"(type txtProducto E01
key Enter
click BtnPrecuenta
expect message "No se pudo escribir el documento DOCUMENTOS\\S0-12000000.PRE: el disco está lleno!"
expect file SALIDA/CAJA1/S0-12000000.PRE missing
)",
     "4096 relleno\n"},
    // An earlier weight stays in a weight file that cannot be emptied: it is
    // not read again.
    {"a weight file that cannot be emptied", "BALANZA01",
     "printf '00750\\r\\n' > \"$F/PESO.TXT\" && mount -o remount,ro \"$F\"", 1,
     kWeighing + R"(expect message "No se pudo vaciar BALANZA01\\PESO.TXT: la carpeta no se puede escribir!"
expect rows ListViewPedido 0
)",
     "7 PESO.TXT\n"},
};

// Runs `script` on `install` with `row.folder` a small filesystem of the
// run's own; what the folder held at the end comes back in `left`.
Ended runOnSmallFolder(const Row& row, const fs::path& install, const fs::path& script, std::string& left) {
    const fs::path listing = install / "listing.txt";
    const std::string shell =
        "F=\"$1\"; mkdir -p \"$F\" && mount -t tmpfs -o size=" + std::to_string(row.pages * 4) +
        "k tmpfs \"$F\" && " + row.fill +
        " || exit 90\n"
        "\"$2\" --headless --install \"$3\" --script \"$4\" --date 20240305 --time 120000; rc=$?\n"
        "(cd \"$F\" && find . -mindepth 1 -printf '%s %P\\n' | LC_ALL=C sort) > \"$5\"\n"
        "exit $rc\n";
    const Ended ended =
        runProgram("/usr/bin/unshare",
                   {"-m", "--propagation", "private", "/bin/sh", "-c", shell, "sh", (install / row.folder).string(),
                    (fs::path(LUDRAMEK_TEST_BIN) / "ludramek").string(), install.string(), script.string(),
                    listing.string()});
    left = ludramek::testing::readBytes(listing);
    return ended;
}

class FullDisk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "ludramek-full-disk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        const fs::path probe = root_ / "probe";
        fs::create_directories(probe);
        mounts_ = runProgram("/usr/bin/unshare", {"-m", "--propagation", "private", "/bin/sh", "-c",
                                                  "mount -t tmpfs -o size=4k tmpfs \"$1\"", "sh", probe.string()})
                      .exitCode == 0;
        if (mounts_) ASSERT_TRUE(makeDemoInstallation(root_ / "demo"));
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void SetUp() override {
        if (!mounts_) GTEST_SKIP() << "this machine lets the tests mount no filesystem of their own (unshare -m, tmpfs)";
    }

    inline static fs::path root_;
    inline static bool mounts_ = false;
};

TEST_F(FullDisk, AFileIsWrittenWholeOrNotAtAllAndTheCauseIsTold) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        const fs::path install = root_ / "install";
        fs::remove_all(install);
        fs::copy(root_ / "demo", install, fs::copy_options::recursive);
        const fs::path script = root_ / "script.txt";
        std::ofstream(script, std::ios::binary) << row.script;
        std::string left;
        const Ended ended = runOnSmallFolder(row, install, script, left);
        EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;
        EXPECT_EQ(left, row.left);
        const std::string calls = ludramek::testing::readBytes(install / "LOGS" / "dispositivos.log");
        EXPECT_EQ(calls.find("SendFileCmd"), std::string::npos) << calls;
    }
}

} // namespace
