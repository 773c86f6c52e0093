/*
 * Turns the lists of files the compiler opened into sorted fault lines. checkBuild reads the layer
 * table first, then the object list and the dependency files, and hands them to layerFaults, which
 * runs a single Check over all the sources. Check compares the layer of a source with the layers
 * of the files it opened, and walks back through the same list from a forbidden file to the one
 * whose text includes it. Layers, include lines and faults stay in that Check from source to
 * source, so a header shared by many is read once and its fault shown once.
 */
#include "tools/layers/layer_check.h"

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace ludramek::layers {

namespace fs = std::filesystem;

namespace {

fs::path resolved(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(p, ec);
    // A path that cannot be resolved on disk is still tidied as text, so a failure here never
    // throws.
    return ec ? p.lexically_normal() : r;
}

// The paths a file's include lines name, as written: `#include "a/b.h"`,
// `# include <a/b.h>`. An include through a macro names nothing.
std::vector<std::string> writtenIncludes(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        // Only the first seven letters are compared; the quote or bracket required next drops
        // longer words such as include_next.
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        i = line.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) continue;
        const std::size_t close = line.find(line[i] == '"' ? '"' : '>', i + 1);
        if (close != std::string::npos) out.push_back(line.substr(i + 1, close - i - 1));
    }
    return out;
}

class Check {
public:
    Check(const LayerTable& table, const fs::path& sourceDir, const fs::path& buildDir)
        : table_(table), source_(resolved(sourceDir)), build_(resolved(buildDir)) {}

    void source(const CompiledSource& compiled) {
        const std::vector<fs::path>& files = compiled.files;
        // files[0] is the source itself. A generated source in the build folder has no layer to
        // hold to, so its whole list is skipped.
        if (files.empty() || !inTree(files[0])) return;
        const std::optional<Layer> from = layerOf(files[0]);
        if (!from) return;
        for (std::size_t k = 1; k < files.size(); ++k) {
            if (!inTree(files[k])) continue;
            const std::optional<Layer> to = layerOf(files[k]);
            if (to && !table_.mayInclude(*from, *to)) followBack(files, k, *from, *to);
        }
    }

    std::vector<std::string> faults() const { return {faults_.begin(), faults_.end()}; }

private:
    bool inTree(const fs::path& file) const { return within(file, source_) && !within(file, build_); }

    static bool within(const fs::path& file, const fs::path& folder) {
        // The "/" after the folder's name matters: /work/src2/a.h begins with /work/src but is not
        // inside it.
        const std::string& f = file.native();
        const std::string& d = folder.native();
        return f.size() > d.size() && f.compare(0, d.size(), d) == 0 && f[d.size()] == '/';
    }

    std::string relative(const fs::path& file) const { return file.lexically_relative(source_).generic_string(); }

    std::optional<Layer> layerOf(const fs::path& file) {
        // A file without a layer is remembered as nullopt, so the table is asked once per file.
        auto [at, fresh] = layers_.try_emplace(file);
        if (fresh) {
            at->second = table_.layerOf(relative(file));
            if (!at->second) faults_.insert(relative(file) + ": no layer of the table takes it");
        }
        return at->second;
    }

    bool writesInclude(const fs::path& file, const fs::path& included) {
        auto [at, fresh] = includes_.try_emplace(file);
        if (fresh) at->second = writtenIncludes(file);
        // The written path is tried from the includer's folder and from the source root, and
        // compared as a resolved path, so "../lines/a.h" and "forms/lines/a.h" match the same
        // file.
        for (const std::string& written : at->second)
            if (resolved(file.parent_path() / written) == included || resolved(source_ / written) == included)
                return true;
        return false;
    }

    // files[k] is of a layer that files[0]'s may not include: finds who wrote it.
    void followBack(const std::vector<fs::path>& files, std::size_t k, const Layer& from, const Layer& to) {
        bool allowedIncluder = false;
        // Visits k-1 down to 0: for k = 2 it looks at files[1], then at the source, files[0].
        for (std::size_t j = k; j-- > 0;) {
            if (!inTree(files[j]) || !writesInclude(files[j], files[k])) continue;
            const std::optional<Layer> by = layerOf(files[j]);
            if (!by) continue;
            if (table_.mayInclude(*by, to)) {
                // This includer was within its rights, but one further back may not be. The flag
                // also keeps the fault below from calling the include unspelled.
                allowedIncluder = true;
                continue;
            }
            faults_.insert(relative(files[j]) + " includes " + relative(files[k]) + ": " + table_.name(*by) +
                           " may not include " + table_.name(to));
            return;
        }
        if (!allowedIncluder)
            faults_.insert(relative(files[0]) + " opens " + relative(files[k]) +
                           " by an include not spelled out: " + table_.name(from) + " may not include " +
                           table_.name(to));
    }

    const LayerTable& table_;
    const fs::path source_, build_;
    std::map<fs::path, std::optional<Layer>> layers_;
    std::map<fs::path, std::vector<std::string>> includes_;
    std::set<std::string> faults_;
};

} // namespace

std::vector<std::string> layerFaults(const LayerTable& table, const fs::path& sourceDir, const fs::path& buildDir,
                                     const std::vector<CompiledSource>& sources) {
    Check check(table, sourceDir, buildDir);
    for (const CompiledSource& source : sources) check.source(source);
    return check.faults();
}

std::vector<std::string> checkBuild(const fs::path& readme, const fs::path& objectList) {
    std::vector<std::string> problems;
    std::ifstream in(readme, std::ios::binary);
    if (!in) return {"no " + readme.string() + " to read the layer table from"};
    std::ostringstream text;
    text << in.rdbuf();
    const LayerTable table = LayerTable::fromReadme(text.str(), problems);
    // Nothing is judged against a table with errors; problems with the object list, in contrast,
    // are reported along with the faults found.
    if (!problems.empty()) return problems;
    const BuildObjects build = readBuildObjects(objectList, problems);
    const std::vector<CompiledSource> sources = compiledSources(build, problems);
    for (std::string& fault : layerFaults(table, build.sourceDir, build.buildDir, sources))
        problems.push_back(std::move(fault));
    return problems;
}

} // namespace ludramek::layers
