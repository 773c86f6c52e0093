// The layer check: every file the compiler opened for a source of the tree,
// however its include was spelled (a relative path, "# include", angle
// brackets, any file name), against the layer table (layer_table.h). The
// lists of opened files hold what a source includes through its headers too,
// so a file the source's layer may not include is followed back to the file
// that wrote the include: the nearest file before it in the compiler's order
// whose text includes it. When that file's layer may include it, the fault
// lies with an include before it, reported there. When no file spells the
// include out (a macro), the source itself is named.
//
// Files outside the source folder (the system's, the compiler's) and inside
// the build folder (generated sources and headers) belong to no layer and are
// not checked; any other file of the tree that no row takes is a problem.
#pragma once
#include "tools/layers/dependency_files.h"
#include "tools/layers/layer_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ludramek::layers {

// One line per fault, sorted, each naming the file and the edge:
//   "forms/lines/x.cpp includes forms/orders/y.h: forms/lines may not include forms/orders"
//   "tools/new/x.cpp: no layer of the table takes it"
// Empty when the tree keeps its layers.
std::vector<std::string> layerFaults(const LayerTable& table, const std::filesystem::path& sourceDir,
                                     const std::filesystem::path& buildDir,
                                     const std::vector<CompiledSource>& sources);

// The whole check of a build: the table of `readme`, the objects the build
// lists at `objectList`, their dependency files. Problems with any of those
// come first, then the faults.
std::vector<std::string> checkBuild(const std::filesystem::path& readme, const std::filesystem::path& objectList);

} // namespace ludramek::layers
