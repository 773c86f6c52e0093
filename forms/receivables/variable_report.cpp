/*
 * Collects report lines in memory and writes them out together. value() and directive() append in
 * call order, which becomes the order in the file, and write() leaves the lines in place. The free
 * functions turn dates, references, amounts and counts into report text.
 */
#include "forms/receivables/variable_report.h"

#include "app/runtime.h"
#include "data/clock.h"
#include "data/picture.h"
#include "data/safe_file.h"
#include "data/text1252.h"
#include "forms/common/report_output.h"

#include <filesystem>

namespace ludramek {

namespace {
constexpr size_t kLine = 500;
}

void VariableReport::value(std::string_view name, std::string_view value) {
    // The fixed parts and the two padded fields make 289 characters, inside the 500 that write()
    // pads to.
    lines_.push_back("<VAR " + padRight(name.substr(0, 30), 30) + "='" + padRight(blankControls(value).substr(0, 250), 250) + "'>");
}

void VariableReport::directive(std::string_view text) { lines_.emplace_back(text); }

bool VariableReport::write(Runtime& rt, std::string_view name) const {
    std::string bytes;
    for (const std::string& l : lines_) bytes += padRight(l, kLine) + "\r\n";
    const FileOutcome written = writeInstallationFile(rt.paths(), name, bytes);
    if (!written) reportNotWritten(rt, name, written);
    return written.done();
}

std::string dateValue(std::string_view yyyymmdd) { return showDate(yyyymmdd); }

std::string referenceValue(long long referencia) {
    // Only the low eight digits stay: 123 gives 00000123, and 123456789 gives 23456789.
    std::string digits = std::to_string(referencia % 100000000);
    return std::string(8 - digits.size(), '0') + digits + "  ";
}

std::string totalAmount(const Decimal& v) {
    return editNumber(v.abs().dropHighDigits(12), "ZZZ,ZZZ,ZZZ,ZZ9.99", DecimalMark::Point);
}

std::string columnAmount(const Decimal& v) {
    const Decimal m = v.abs().dropHighDigits(12);
    if (m.truncated(2).isZero()) return std::string(18, ' ');
    std::string out = totalAmount(m);
    // Index 14 is the units place of the 18 characters, so 0.50 prints as .50 while 1.50 keeps its
    // 1.
    if (m < Decimal::integer(1)) out[14] = ' ';   // no units digit below one
    return out;
}

std::string countValue(int n) { return editNumber(Decimal::integer(n % 1000), "ZZ9", DecimalMark::Point); }

} // namespace ludramek
