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

#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ludramek;
using namespace ludramek::test_support;

namespace {

struct Row {
    const char* what;
    const char* folder;   // the folder of the installation that is a small filesystem
    int pages;            // its size, in pages of 4 kB
    // The file put in it once mounted, and whether it is then remounted
    // read-only.
    const char* file;
    std::string bytes;
    bool readOnly;
    std::string script;
    // What the folder holds when the run ends, one "SIZE NAME" line each, sorted.
    std::string left;
};

const Row kRows[] = {
    // Room for the command file only: neither is put in place, and the
    // interface program never sees them.
    {"the fiscal command files with room for one", "DOCUMENTOS", 2, "relleno", std::string(4096, '\0'), false,
     kFiscalInvoice + R"(expect message "No se pudo escribir DOCUMENTOS\\03-00000001.PAG: el disco está lleno! El documento no fue enviado a la impresora fiscal."
expect file SALIDA/FISCAL/03-00000001.FAC missing
)",
     "4096 relleno\n"},
    {"a printed document on a full disk", "DOCUMENTOS", 1, "relleno", std::string(4096, '\0'), false,
     kPrintedDocument + R"(expect message "No se pudo escribir el documento DOCUMENTOS\\01-00000001.TXT: el disco está lleno!"
expect file SALIDA/CAJA1/01-00000001.TXT missing
)",
     "4096 relleno\n"},
    {"a pre-bill on a full disk", "DOCUMENTOS", 1, "relleno", std::string(4096, '\0'), false,
     kOrderScreen + R"(type txtProducto E01
key Enter
click BtnPrecuenta
expect message "No se pudo escribir el documento DOCUMENTOS\\S0-12000000.PRE: el disco está lleno!"
expect file SALIDA/CAJA1/S0-12000000.PRE missing
)",
     "4096 relleno\n"},
    // An earlier weight stays in a weight file that cannot be emptied: it is
    // not read again.
    {"a weight file that cannot be emptied", "BALANZA01", 1, "PESO.TXT", "00750\r\n", true,
     kWeighing + R"(expect message "No se pudo vaciar BALANZA01\\PESO.TXT: la carpeta no se puede escribir!"
expect rows ListViewPedido 0
)",
     "7 PESO.TXT\n"},
};

// Gives this process a mount namespace of its own whose mounts reach no
// other, and mounts a tmpfs of `pages` pages at `folder` in it. False (and
// why, on the standard error) when the machine allows none.
bool mountSmallFilesystem(const fs::path& folder, int pages) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::cerr << "no mount namespace: " << std::strerror(errno) << "\n";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string size = "size=" + std::to_string(pages * 4) + "k";
    if (ec || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) {
        std::cerr << "no tmpfs at " << folder << ": " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}

// The worker that tells whether a tmpfs can be mounted: args are a folder.
int probeMount(const std::vector<std::string>& args, WorkerChannel&) {
    return mountSmallFilesystem(args.at(0), 1) ? 0 : 1;
}

// The worker that runs a row, in a mount namespace of its own: args are the
// row's index, the installation and the script. The program's output goes to
// the standard error; what the folder held at the end, to the standard
// output; its exit code is the program's (90: the folder was not made).
int runRow(const std::vector<std::string>& args, WorkerChannel&) {
    const Row& row = kRows[std::stoul(args.at(0))];
    const fs::path install = args.at(1);
    const fs::path folder = install / row.folder;
    if (!mountSmallFilesystem(folder, row.pages)) return 90;
    std::ofstream(folder / row.file, std::ios::binary) << row.bytes;
    if (fs::file_size(folder / row.file) != row.bytes.size()) return 90;
    if (row.readOnly && ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 90;
    const Ended ended = runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
                                   {"--headless", "--install", install.string(), "--script", args.at(2), "--date",
                                    "20240305", "--time", "120000"});
    std::cerr << ended.out << ended.err;
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        left.push_back(std::to_string(e.is_regular_file() ? e.file_size() : 0) + " " +
                       fs::relative(e.path(), folder).string() + "\n");
    std::sort(left.begin(), left.end());
    for (const std::string& line : left) std::cout << line;
    return ended.exitCode;
}

const bool kRegistered =
    registerWorker("full-disk-probe", &probeMount) && registerWorker("full-disk-row", &runRow);

class FullDisk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "ludramek-full-disk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        const fs::path probe = root_ / "probe";
        fs::create_directories(probe);
        mounts_ = startWorker("full-disk-probe", {probe.string()})->wait().exitCode == 0;
        if (mounts_) {
            ASSERT_TRUE(makeDemoInstallation(root_ / "demo"));
        }
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void SetUp() override {
        if (!mounts_) GTEST_SKIP() << "this machine lets the tests mount no filesystem of their own (a mount namespace, tmpfs)";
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
        const Ended ended =
            startWorker("full-disk-row", {std::to_string(&row - kRows), install.string(), script.string()})->wait();
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        EXPECT_EQ(ended.out, row.left);
        const std::string calls = ludramek::testing::readBytes(install / "LOGS" / "dispositivos.log");
        EXPECT_EQ(calls.find("SendFileCmd"), std::string::npos) << calls;
    }
}

} // namespace
