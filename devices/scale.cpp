#include "devices/scale.h"
#include "data/lineseq.h"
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
    return Decimal(units, 3);
}

std::optional<Decimal> weighOnScale(CommandRunner& commands, const PathResolver& paths, int cashBox) {
    if (cashBox < 1 || cashBox > 3) return std::nullopt;
    const std::string n = "0" + std::to_string(cashBox);
    const auto file = paths.resolve("BALANZA" + n + "\\PESO.TXT");
    if (!file) return std::nullopt;
    writeLines(*file, {});
    for (int attempt = 0; attempt < kScaleAttempts; ++attempt) {
        commands.run({"PESAJE" + n + ".BAT"}, true, kScaleRunBound);
        const auto lines = readLines(*file, kRecordWidth);
        if (!lines || lines->empty()) continue;
        const std::string& first = lines->front();
        if (first.find_first_not_of(' ') == std::string::npos) continue;   // nothing yet
        return weightOfLine(first);   // something that is not a weight: no use asking again
    }
    return std::nullopt;
}

} // namespace ludramek
