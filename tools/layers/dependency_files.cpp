/*
 * Works out which files of the source tree went into each compiled object, from the dependency
 * records the build left. readBuildObjects parses the build's list first and compiledSources takes
 * its result, picks ninjaDeps or ruleInputs by generator and resolves the inputs to absolute
 * paths. Trouble with the list, ninja or a dependency file is appended to the caller's problems,
 * so a short or empty result must be read together with them.
 */
#include "tools/layers/dependency_files.h"

#include "data/testing/child_process.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace ludramek::layers {

namespace fs = std::filesystem;

namespace {

// Gives one piece more than there are separators, empty ones included: "a;;b" becomes "a", "" and
// "b", and empty text becomes one empty piece. That is why f[0] exists even for a blank line.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> out;
    for (std::size_t at; (at = text.find(separator)) != std::string_view::npos; text.remove_prefix(at + 1))
        out.emplace_back(text.substr(0, at));
    out.emplace_back(text);
    return out;
}

std::optional<std::string> fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Absolute paths with links and ".." resolved, each worked out once per
// folder its compile ran in.
class Resolver {
public:
    const fs::path& operator()(const fs::path& compileDir, const std::string& input) {
        // The line break between folder and input keeps apart pairs that would join to the same
        // text, such as /a with b/c and /ab with /c.
        auto [at, fresh] = known_.try_emplace(compileDir.native() + '\n' + input);
        if (fresh) {
            const fs::path absolute = (input.starts_with('/') ? fs::path(input) : compileDir / input).lexically_normal();
            std::error_code ec;
            at->second = fs::weakly_canonical(absolute, ec);
            if (ec) at->second = absolute;
        }
        return at->second;
    }

private:
    std::unordered_map<std::string, fs::path> known_;
};

std::string shown(const fs::path& object, const fs::path& buildDir) {
    return object.lexically_relative(buildDir).generic_string();
}

} // namespace

// A line whose field count does not fit its keyword is passed over. An objects line holds the
// compile folder, then its objects joined by semicolons, so "a.o;b.o" after /b/x adds two objects
// that share /b/x.
BuildObjects readBuildObjects(const fs::path& list, std::vector<std::string>& problems) {
    BuildObjects build;
    const std::optional<std::string> text = fileText(list);
    if (!text) {
        problems.push_back("no list of the build's objects at " + list.string() + ": configure the build first");
        return build;
    }
    for (const std::string& line : split(*text, '\n')) {
        const std::vector<std::string> f = split(line, '\t');
        if (f[0] == "generator" && f.size() == 2) build.generator = f[1];
        else if (f[0] == "make-program" && f.size() == 2) build.makeProgram = f[1];
        else if (f[0] == "source" && f.size() == 2) build.sourceDir = f[1];
        else if (f[0] == "build" && f.size() == 2) build.buildDir = f[1];
        else if (f[0] == "objects" && f.size() == 3)
            for (const std::string& object : split(f[2], ';'))
                if (!object.empty()) build.objects.push_back({fs::path(object).lexically_normal(), f[1]});
    }
    if (build.objects.empty()) problems.push_back(list.string() + " lists no objects");
    return build;
}

std::vector<std::string> ruleInputs(std::string_view depfile) {
    std::vector<std::string> words;
    std::string word;
    bool inTarget = true;
    auto endWord = [&] {
        if (!word.empty() && !inTarget) words.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < depfile.size(); ++i) {
        const char c = depfile[i];
        const char next = i + 1 < depfile.size() ? depfile[i + 1] : '\0';
        // A continued line ends the word but not the rule, so its line break is skipped here
        // before the branch for a bare one can stop the loop.
        if (c == '\\' && (next == '\n' || (next == '\r' && i + 2 < depfile.size() && depfile[i + 2] == '\n'))) {
            endWord();
            i += next == '\n' ? 1 : 2;
        } else if (c == '\\' && (next == ' ' || next == '#' || next == '\\')) {
            word += next;
            ++i;
        } else if (c == '$' && next == '$') {
            word += '$';
            ++i;
        } else if (c == '\n') {
            if (!inTarget) break;   // the end of the first rule
        } else if (inTarget && c == ':' && (next == ' ' || next == '\t' || next == '\n' || next == '\0')) {
            // Only a colon followed by a blank or the end closes the target, so in "C:/a.o: x.cpp"
            // the one after C stays part of the name.
            word.clear();
            inTarget = false;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            endWord();
        } else {
            word += c;
        }
    }
    endWord();
    return words;
}

std::map<std::string, std::vector<std::string>> ninjaDeps(std::string_view output) {
    std::map<std::string, std::vector<std::string>> deps;
    std::vector<std::string>* current = nullptr;
    for (std::string line : split(output, '\n')) {
        if (line.ends_with('\r')) line.pop_back();
        if (line.empty()) continue;
        if (line.front() != ' ') {
            const std::size_t colon = line.find(": #deps");
            // A header without the #deps mark leaves no current object, so indented lines under it
            // are dropped. The pointer survives later insertions because std::map does not move
            // its elements.
            current = colon == std::string::npos ? nullptr : &deps[line.substr(0, colon)];
        } else if (current) {
            current->push_back(line.substr(line.find_first_not_of(' ')));
        }
    }
    return deps;
}

std::vector<CompiledSource> compiledSources(const BuildObjects& build, std::vector<std::string>& problems) {
    std::vector<CompiledSource> sources;
    if (build.objects.empty()) return sources;   // the list said so already
    Resolver resolve;
    // The closing slash keeps a sibling folder out: with /p/src/ as the prefix, /p/src2/a.h does
    // not match.
    const std::string tree = resolve(build.sourceDir, ".").native() + "/";
    auto add = [&](const BuildObjects::Object& object, const std::vector<std::string>& inputs) {
        CompiledSource source{.object = object.file};
        for (const std::string& input : inputs) {
            const fs::path& file = resolve(object.compileDir, input);
            // The first input is kept wherever it lies, so files begins with it; later ones stay
            // only if they are under the source tree.
            if (source.files.empty() || file.native().starts_with(tree)) source.files.push_back(file);
        }
        sources.push_back(std::move(source));
    };
    if (build.generator == "Ninja") {
        const test_support::Ended ninja =
            test_support::runProgram(build.makeProgram, {"-C", build.buildDir.string(), "-t", "deps"});
        if (ninja.exitCode != 0) {
            problems.push_back("ninja -t deps failed in " + build.buildDir.string() + ": " + ninja.err);
            return sources;
        }
        std::map<fs::path, std::vector<std::string>> byObject;
        // Ninja names objects relative to the build folder. Joining and normalizing brings them to
        // the form readBuildObjects stores, and the lookup below compares spelling without
        // resolving links.
        for (auto& [object, inputs] : ninjaDeps(ninja.out))
            byObject[(build.buildDir / object).lexically_normal()] = std::move(inputs);
        for (const BuildObjects::Object& object : build.objects) {
            const auto found = byObject.find(object.file);
            if (found == byObject.end())
                problems.push_back("no dependencies of " + shown(object.file, build.buildDir) +
                                   " in ninja's log: build the tree before checking it");
            else
                add(object, found->second);
        }
    } else if (build.generator.ends_with("Makefiles")) {
        // A missing dependency file costs only its own object and the rest are still read. For
        // x/a.o the file is x/a.o.d.
        for (const BuildObjects::Object& object : build.objects) {
            const std::optional<std::string> depfile = fileText(object.file.string() + ".d");
            if (!depfile)
                problems.push_back("no dependency file " + shown(object.file, build.buildDir) +
                                   ".d: build the tree before checking it");
            else
                add(object, ruleInputs(*depfile));
        }
    } else {
        problems.push_back("a " + build.generator +
                           " build: the check reads the dependency files of Makefiles and Ninja builds only");
    }
    return sources;
}

} // namespace ludramek::layers
