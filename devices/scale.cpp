/*
 * Gets a weight from a batch program through a text file. weighOnScale empties the file, runs the
 * program and reads the first line, and repeats the last two steps while readWeightAnswer finds
 * nothing. The first line that is not blank ends the loop, whether or not weightOfLine accepts it.
 */
#include "devices/scale.h"
#include "data/answer_file.h"
#include "data/safe_file.h"
#include <string>

namespace ludramek {

namespace {
constexpr size_t kRecordWidth = 20;
constexpr int kWeightDigits = 5;
}

std::optional<Decimal> weightOfLine(std::string_view line) {
    if (line.size() < size_t(kWeightDigits)) return std::nullopt;
    long long units = 0;
    for (int i = 0; i < kWeightDigits; ++i) {
        const char c = line[size_t(i)];
        if (c < '0' || c > '9') return std::nullopt;
        units = units * 10 + (c - '0');
    }
    // "01250" becomes 1250 with three decimals, 1.250.
    return Decimal(units, 3);
}

WeightAnswer readWeightAnswer(const std::filesystem::path& file) {
    AnswerFile answer(file);
    const auto first = answer.nextLine(kRecordWidth);
    // Taken after the read, so a blank or absent line also reports its bytes.
    WeightAnswer out{.bytesRead = answer.bytesRead()};
    if (!first || first->find_first_not_of(' ') == std::string::npos) return out;   // nothing yet
    out.delivered = true;
    out.weight = weightOfLine(*first);
    return out;
}

Weighing weighOnScale(CommandRunner& commands, const PathResolver& paths, int cashBox) {
    if (cashBox < 1 || cashBox > 3) return {};
    // The range check above keeps this at two digits: box 2 gives "02".
    const std::string n = "0" + std::to_string(cashBox);
    const std::string name = "BALANZA" + n + "\\PESO.TXT";
    // No earlier weight is read again: a file that could not be emptied
    // stops the weighing.
    if (const FileOutcome emptied = emptyInstallationFile(paths, name); !emptied)
        return {.refused = "No se pudo vaciar " + fileAndCause(name, emptied) + "!"};
    const auto file = paths.resolve(name);
    if (!file) return {.refused = "No se pudo vaciar " + fileAndCause(name, kLeadsOut) + "!"};
    for (int attempt = 0; attempt < kScaleAttempts; ++attempt) {
        // Waited for, so the file is read after the run; three runs of ten seconds can hold the
        // caller about thirty seconds.
        commands.run({"PESAJE" + n + ".BAT"}, true, kScaleRunBound);
        const WeightAnswer answer = readWeightAnswer(*file);
        if (answer.delivered) return {answer.weight};   // something that is not a weight: no use asking again
    }
    return {};
}

} // namespace ludramek
