// A file written by its name into a busy folder: DOCUMENTOS after a year or
// so of documents, 50,000 files. A document rewritten under a name already
// there (a reprint), and a new document (a name not there yet, found by its
// letter case first); each written whole under a temporary name and renamed
// over its name (data/safe_file.h).
#include "data/paths.h"
#include "data/safe_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace ludramek;

namespace {

constexpr int kFilesInFolder = 50000;

// An installation of its own under the temporary folder whose DOCUMENTOS
// holds kFilesInFolder documents, removed afterwards.
struct BusyInstallation {
    BusyInstallation() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ludramek-bench-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
        std::filesystem::create_directory(path / "DOCUMENTOS");
        char name[32];
        for (int i = 0; i < kFilesInFolder; ++i) {
            std::snprintf(name, sizeof name, "01-%08d.TXT", i);
            std::ofstream(path / "DOCUMENTOS" / name) << "FACTURA\r\n";
        }
    }
    ~BusyInstallation() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

BusyInstallation& installation() {
    static BusyInstallation busy;
    return busy;
}

const std::string kDocument(2000, 'x');

void BM_RewriteADocument(benchmark::State& state) {
    const PathResolver paths(installation().path);
    for (auto _ : state) {
        if (!writeInstallationFile(paths, "DOCUMENTOS\\01-00000001.TXT", kDocument)) state.SkipWithError("not written");
    }
}
BENCHMARK(BM_RewriteADocument)->Unit(benchmark::kMicrosecond);

void BM_WriteANewDocument(benchmark::State& state) {
    const PathResolver paths(installation().path);
    int next = 0;
    char name[48];
    for (auto _ : state) {
        std::snprintf(name, sizeof name, "DOCUMENTOS\\02-%08d.TXT", next++);
        if (!writeInstallationFile(paths, name, kDocument)) state.SkipWithError("not written");
        state.PauseTiming();
        removeInstallationFile(paths, name);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteANewDocument)->Unit(benchmark::kMicrosecond);

} // namespace
