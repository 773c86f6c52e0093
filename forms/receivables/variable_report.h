// The variable files the report viewer merges into its own layouts
// (REPORTES\PCOBDEUDA.TXT with "Deuda.def", REPORTES\EDOCUENTA.TXT with
// "EstadoCuenta.def"): 500-byte lines, Windows-1252, CR LF. A named value is
//   <VAR NAME(30)='VALUE(250)'>
// and a directive is a line of its own (<INCLUDE 'Deuda.def'>, <PRINT
// 'DETALLE'>). Values lose their control bytes (CR, LF, TAB ...): a value can
// never break its line.
#pragma once
#include "data/decimal.h"

#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Runtime;

class VariableReport {
public:
    void value(std::string_view name, std::string_view value);
    void directive(std::string_view text);
    const std::vector<std::string>& lines() const { return lines_; }
    // Writes the file `name` ("REPORTES\PCOBDEUDA.TXT"); false (said to the
    // user) when it could not be written.
    bool write(Runtime& rt, std::string_view name) const;

private:
    std::vector<std::string> lines_;
};

// Value formats.
std::string dateValue(std::string_view yyyymmdd);           // DD/MM/YYYY
std::string referenceValue(long long referencia);            // 8 digits, 2 blanks
std::string totalAmount(const Decimal& v);                   // "ZZZ,ZZZ,ZZZ,ZZ9.99": zero is 0.00
std::string columnAmount(const Decimal& v);                  // "ZZZ,ZZZ,ZZZ,ZZZ.ZZ": zero is blank
std::string countValue(int n);                               // "ZZ9"

} // namespace ludramek
