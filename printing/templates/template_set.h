// Loading a template set (CARGAR-FORMATOS): the header, item-block and
// footer files DATA\<stem><set code>.TXT of a row, found through the path
// resolver. Each line keeps its first templateWidth characters (a shorter
// line is blank padded); each part keeps at most its `load` lines, further
// lines are not used.
//
// A printing form loads the set of the cash box its row names, builds its
// field table, then composes the document (document.h).
#pragma once
#include "data/paths.h"
#include "printing/templates/template_params.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek::printing {

struct TemplateSet {
    std::vector<std::string> header;
    std::vector<std::string> itemBlock;
    std::vector<std::string> footer;
    // Windows names of the files that could not be read (their part is
    // empty); the form decides whether to go on or to tell the user.
    std::vector<std::string> missing;
    // The first of them is there but cannot be read (a folder, a pipe, a
    // device, no permission): not missing, but of no use.
    bool firstUnusable = false;
};

// A code that makes part of a file name (a set code here; a cash-box or
// table code in an output file's name): not empty, and letters, digits,
// blanks and "-" only.
bool isSafeNamePart(std::string_view code);

// The Windows name of one part's file: "DATA\" + stem + code + ".TXT".
std::string templateFileName(const TemplatePart& part, std::string_view setCode);

// What a printing form says when a file of its set is missing (or refused
// by the path resolver): "Formato no existe: DATA\X.TXT!", naming the first
// such file, or "Formato no se puede usar: DATA\X.TXT!" when that file is
// there but cannot be read; the form then prints nothing. Blank when none is
// missing.
std::string missingTemplateText(const TemplateSet& set);

// The set `setCode` of the row; nullopt when the code is not a safe one.
std::optional<TemplateSet> loadTemplateSet(const PathResolver& paths, const TemplateParams& params,
                                           std::string_view setCode);

} // namespace ludramek::printing
