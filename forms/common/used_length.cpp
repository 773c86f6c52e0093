/*
 * Measures padded texts by walking back from the end, and builds print commands from the parts so
 * measured, which keeps padding out of the word splitting.
 */
#include "forms/common/used_length.h"
#include <algorithm>

namespace ludramek {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\0'; }

std::string_view usedPart(std::string_view text, int width) {
    return text.substr(0, static_cast<size_t>(usedLength(text, width)));
}
} // namespace

int usedLength(std::string_view text, int width) {
    // A negative width cast to size_t would become huge and lift the limit.
    if (width <= 0) return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(width));
    while (n > 0 && isBlank(text[n - 1])) --n;
    return static_cast<int>(n);
}

int tamanoComando(std::string_view text120) { return usedLength(text120, 120); }
int tamanoVariable(std::string_view text12) { return usedLength(text12, 12); }
int tamanoCampo(std::string_view text80) { return usedLength(text80, 80); }

std::optional<CommandSpec> printCommand(std::string_view command, std::string_view file,
                                        std::string_view commandFinal) {
    std::vector<std::string> words = splitCommandLine(std::string(usedPart(command, 120)));
    if (words.empty()) return std::nullopt;
    CommandSpec cmd;
    cmd.program = words.front();
    // Skipping the first word is valid only because an empty list has already returned.
    cmd.args.assign(words.begin() + 1, words.end());
    // Added after the splitting, so blanks in the file name cannot break it into several
    // arguments.
    cmd.args.emplace_back(file);
    for (std::string& word : splitCommandLine(std::string(usedPart(commandFinal, 120))))
        cmd.args.push_back(std::move(word));
    return cmd;
}

} // namespace ludramek
