/*
 * Builds the fixed-length records of a variable file; both public functions finish in record().
 */
#include "forms/documents/variable_file.h"

#include "data/text1252.h"

namespace ludramek::documents {
namespace {

constexpr size_t kRecord = 500;

// Padding before cutting gives 500 characters for shorter and longer text alike.
std::string record(std::string text) { return padRight(text, kRecord).substr(0, kRecord) + "\r\n"; }

std::string withoutControlBytes(std::string_view value) {
    std::string out;
    for (char c : value)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

} // namespace

// The tag takes 5 + 30 + 2 + 250 + 2 = 289 characters, so record() only adds blanks.
std::string variableRecord(std::string_view name, std::string_view value) {
    return record("<VAR " + padRight(name, 30).substr(0, 30) + "='" +
                  padRight(withoutControlBytes(value), 250).substr(0, 250) + "'>");
}

std::string directiveRecord(std::string_view directive) { return record(std::string(directive)); }

} // namespace ludramek::documents
