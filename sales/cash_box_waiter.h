// The waiter of new orders opened without a waiter choice: the cash box's
// CAJAS.MESONERO as a three-digit code (a blank field gives "000").
#pragma once
#include "data/layouts/cajas.h"
#include "data/record.h"
#include <cstdio>
#include <string>

namespace ludramek {

inline std::string cashBoxWaiter(const Record& cajas) {
    char code[8];
    std::snprintf(code, sizeof code, "%03lld", cajas.num(layout::CAJAS::MESONERO).toInt() % 1000);
    return code;
}

} // namespace ludramek
