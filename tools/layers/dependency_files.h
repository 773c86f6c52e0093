// What the compiler opened for each object of the build, read from the
// dependency files the build writes anyway: with the Makefiles generator the
// compiler's make-style file beside each object (<object>.d); with Ninja the
// same lists, which ninja moves into its log (read with `ninja -t deps`).
//
// The build lists its objects (layer_objects.txt, written by CMake), so an
// object whose dependency file is missing (not built yet, another generator)
// is a problem reported, never an object taken to include nothing.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek::layers {

// The build as CMake describes it for the check.
struct BuildObjects {
    std::string generator;               // "Unix Makefiles", "Ninja"
    std::filesystem::path makeProgram;   // ninja, to read its log
    std::filesystem::path sourceDir, buildDir;
    struct Object {
        std::filesystem::path file;         // the object, absolute
        std::filesystem::path compileDir;   // where its compile ran: relative paths start there
    };
    std::vector<Object> objects;
};

// Reads the list CMake wrote: lines "generator\t...", "make-program\t...",
// "source\t...", "build\t..." and "objects\t<compile folder>\t<obj>;<obj>...".
// An unreadable list comes back as a problem.
BuildObjects readBuildObjects(const std::filesystem::path& list, std::vector<std::string>& problems);

// One compiled source: its source first, then every file of the source
// folder the compiler opened for it (the system's are left out), in the order
// it first opened them, each absolute with links and ".." resolved.
struct CompiledSource {
    std::filesystem::path object;
    std::vector<std::filesystem::path> files;
};

// Every listed object's files; each object without dependency information is
// a problem naming it.
std::vector<CompiledSource> compiledSources(const BuildObjects& build, std::vector<std::string>& problems);

// The prerequisites of the first rule of a make-style dependency file
// ("obj.o: a.cpp b.h \<newline> c.h"), unescaped, in their order.
std::vector<std::string> ruleInputs(std::string_view depfile);

// `ninja -t deps` output: each object (as ninja names it) with its inputs.
std::map<std::string, std::vector<std::string>> ninjaDeps(std::string_view output);

} // namespace ludramek::layers
