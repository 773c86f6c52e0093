#include "printing/fiscal/fiscal_status.h"

#include <algorithm>

namespace ludramek::printing::fiscal {

namespace {

char at(std::string_view line, size_t position) { return position <= line.size() ? line[position - 1] : ' '; }

std::string positions(std::string_view line, size_t from, size_t count) {
    std::string out = from <= line.size() ? std::string(line.substr(from - 1, count)) : std::string();
    out.resize(count, ' ');
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool printerReady(const std::optional<std::vector<std::string>>& lines) {
    if (!lines || lines->empty()) return false;
    for (const std::string& line : *lines) {
        const bool good = line.substr(0, 4) == "TRUE" && (at(line, 8) == '4' || at(line, 8) == '1') &&
                          (at(line, 12) == '0' || at(line, 12) == '1');
        if (!good) return false;
    }
    return true;
}

FiscalNumbers numbersOf(std::string_view statusLine) {
    return {positions(statusLine, 22, 8), positions(statusLine, 48, 4) + " ", positions(statusLine, 67, 10)};
}

bool isDocumentNumber(std::string_view referencia) {
    return referencia.size() == 10 && std::all_of(referencia.begin(), referencia.end(), isDigit);
}

std::string documentFile(std::string_view referencia, std::string_view extension) {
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
    return std::chrono::seconds(n == 0 ? 0 : std::min(n + 1, 59));
}

} // namespace ludramek::printing::fiscal
