/*
 * Reads the two answer files of the fiscal interface, and builds or checks the names, destinations
 * and pauses used in printing. Both readers take lines through AnswerFile at a fixed width, give
 * each line to a checking function, readyLine or numbersOf, and report the bytes read. Nothing is
 * kept between calls. The name builders cut the document number by position without checking it,
 * so isDocumentNumber has to come first.
 */
#include "printing/fiscal/fiscal_status.h"

#include "data/answer_file.h"
#include "data/text1252.h"

#include <algorithm>

namespace ludramek::printing::fiscal {

namespace {

// The widths the answers are taken at: what lies beyond is never read.
constexpr size_t kReadyLineWidth = 40;
constexpr size_t kStatusLineWidth = 200;

// Positions count from 1, and one past the end reads as a blank, so a short line fails the test
// instead of being read beyond its end.
char at(std::string_view line, size_t position) { return position <= line.size() ? line[position - 1] : ' '; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool readyLine(std::string_view line) {
    return line.substr(0, 4) == "TRUE" && (at(line, 8) == '4' || at(line, 8) == '1') &&
           (at(line, 12) == '0' || at(line, 12) == '1');
}

// Positions `from` to `from + count - 1` of a line that holds them.
std::string_view positions(std::string_view line, size_t from, size_t count) { return line.substr(from - 1, count); }

bool allDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); }

// What prints as a blank: the space and the no-break space (0xA0).
constexpr std::string_view kPrintsBlank = " \xA0";

} // namespace

ReadyAnswer readReadyAnswer(const std::filesystem::path& file) {
    AnswerFile answer(file);
    bool anyLine = false;
    bool ready = true;
    while (ready) {
        const auto line = answer.nextLine(kReadyLineWidth);
        if (!line) break;
        anyLine = true;
        ready = readyLine(*line);
    }
    // An empty file leaves `ready` true, which is why a line must also have been seen; a reading
    // failure overrules good lines.
    return {anyLine && ready && !answer.failed(), answer.bytesRead()};
}

std::optional<FiscalNumbers> numbersOf(std::string_view line) {
    constexpr size_t kSerialEnd = 76;
    // Must come before the cuts: substr throws when it starts beyond the end, and allDigits
    // accepts an empty piece.
    if (line.size() < kSerialEnd) return std::nullopt;
    const std::string_view numero = positions(line, 22, 8);
    const std::string_view contador = positions(line, 48, 4);
    const std::string_view serial = positions(line, 67, 10);
    if (!allDigits(numero) || !allDigits(contador) || !std::all_of(serial.begin(), serial.end(), isPrintable1252) ||
        serial.find_first_not_of(kPrintsBlank) == std::string_view::npos)
        return std::nullopt;
    return FiscalNumbers{std::string(numero), std::string(contador) + " ", std::string(serial)};
}

StatusAnswer readStatusAnswer(const std::filesystem::path& file) {
    AnswerFile answer(file);
    const auto first = answer.nextLine(kStatusLineWidth);
    return {first ? numbersOf(*first) : std::nullopt, answer.bytesRead()};
}

bool isDocumentNumber(std::string_view referencia) {
    return referencia.size() == 10 && std::all_of(referencia.begin(), referencia.end(), isDigit);
}

std::string documentFile(std::string_view referencia, std::string_view extension) {
    // "0300000901" with ".FAC" gives DOCUMENTOS\03-00000901.FAC; with fewer than two characters
    // the second substr would throw.
    return "DOCUMENTOS\\" + std::string(referencia.substr(0, 2)) + "-" + std::string(referencia.substr(2, 8)) +
           std::string(extension);
}

std::string bematechFile(std::string_view referencia) {
    return "BM" + std::string(referencia.substr(0, 2)) + "\\BEMAFI32.CMD";
}

bool isSafeDestination(std::string_view destination) {
    return std::all_of(destination.begin(), destination.end(), [](char c) {
        return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
}

std::chrono::seconds sharedPrinterPause(std::string_view s) {
    if (s.size() != 2 || !isDigit(s[0]) || !isDigit(s[1])) return std::chrono::seconds(0);
    const int n = (s[0] - '0') * 10 + (s[1] - '0');
    // "01" waits 2 seconds and "58" waits 59; "59" to "99" are held at 59.
    return std::chrono::seconds(n == 0 ? 0 : std::min(n + 1, 59));
}

} // namespace ludramek::printing::fiscal
