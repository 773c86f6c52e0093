// A document number (REFERENCIA-07, DOCUMENTO-A-CANCELAR, DOCUMENTO-FISCAL):
// the issuing cash box's two digits and the eight-digit number. It names
// print and command files, so it is checked before a form that builds them
// is given it.
#pragma once
#include <string_view>

namespace ludramek {

inline bool isDocumentNumber(std::string_view number) {
    if (number.size() != 10) return false;
    for (char ch : number)
        if (ch < '0' || ch > '9') return false;
    return true;
}

} // namespace ludramek
