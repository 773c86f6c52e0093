// Small rules that the sales and audit reports share.
#pragma once
#include "data/decimal.h"
#include "printing/reports/report_file.h"

#include <string>
#include <string_view>

namespace ludramek {

// A document number's cash box (its first two characters) against a report's
// cash box, digit by digit on the low four bits of each character, as the
// reports compare them (a blank counts as 0).
inline bool sameCashBox(std::string_view documento, std::string_view caja) {
    for (size_t i = 0; i < 2; ++i) {
        const char a = i < documento.size() ? documento[i] : ' ';
        const char b = i < caja.size() ? caja[i] : ' ';
        if ((a & 0x0F) != (b & 0x0F)) return false;
    }
    return true;
}

// A document header's status (FACTURAS-T / HISTORICO-T ESTADO's character):
// "*" marks a removed document, which counts as missing in every report; a
// sale is a document neither removed nor void ("A").
inline bool removedDocument(char status) { return status == '*'; }
inline bool countsAsSale(char status) { return status != 'A' && !removedDocument(status); }

// A running sum kept in 13 integer digits: a carry beyond them is lost.
inline Decimal add13(const Decimal& sum, const Decimal& value) { return (sum + value).dropHighDigits(13); }

// A close number as eight digits.
inline std::string eightDigits(long n) {
    std::string s = std::to_string(n % 100000000);
    return std::string(8 - s.size(), '0') + s;
}

// The first `n` characters of a text, blank-filled.
inline std::string first(std::string_view text, size_t n) {
    std::string out(text.substr(0, n));
    out.resize(n, ' ');
    return out;
}

// 38 hyphens from position 3: the rule of the narrower reports.
inline std::string shortRule() { return printing::ReportLine().put(3, std::string(38, '-')).text(); }

} // namespace ludramek
