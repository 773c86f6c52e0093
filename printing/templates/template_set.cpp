/*
 * Reads the three text files of a template set and words the message for a file that cannot be
 * used. The set code is checked before any file name is built from it. Header, item block and
 * footer are then read in that order; a part that fails stays empty and adds its name to the
 * missing list, while the remaining parts are still read. The message is later built from the
 * first of those names and the flag stored with it.
 */
#include "printing/templates/template_set.h"

#include "data/answer_file.h"
#include "data/lineseq.h"

namespace ludramek::printing {

bool isSafeNamePart(std::string_view code) {
    if (code.empty()) return false;
    for (char c : code) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string templateFileName(const TemplatePart& part, std::string_view setCode) {
    return "DATA\\" + std::string(part.stem) + std::string(setCode) + ".TXT";
}

std::string missingTemplateText(const TemplateSet& set) {
    if (set.missing.empty()) return "";
    return (set.firstUnusable ? "Formato no se puede usar: " : "Formato no existe: ") + set.missing.front() + "!";
}

std::optional<TemplateSet> loadTemplateSet(const PathResolver& paths, const TemplateParams& params,
                                           std::string_view setCode) {
    if (!isSafeNamePart(setCode)) return std::nullopt;
    TemplateSet set;
    auto load = [&](const TemplatePart& part, std::vector<std::string>& lines) {
        const std::string name = templateFileName(part, setCode);
        const auto file = paths.resolve(name);
        auto read = file ? readLines(*file, size_t(params.templateWidth)) : std::nullopt;
        if (!read) {
            // Has to run before the push_back: the empty list is what marks this file as the first
            // failure, the one the message names.
            if (set.missing.empty()) set.firstUnusable = file && !nothingAt(*file);
            set.missing.push_back(name);
            return;
        }
        if (read->size() > size_t(part.load)) read->resize(size_t(part.load));
        lines = std::move(*read);
    };
    load(params.header, set.header);
    load(params.items, set.itemBlock);
    load(params.footer, set.footer);
    return set;
}

} // namespace ludramek::printing
