// FACTURAS-T: invoice headers.
#pragma once
#include "data/record.h"

namespace ludramek::layout::FACTURAS_T {
using K = FieldKind;
// " " not paid, "C" paid, "P" charged to the customer's account, "A" void,
// "*" counts as missing.
inline constexpr Field ESTADO{"ESTADO", 0, 1};
inline constexpr Field DOCUMENTO{"DOCUMENTO", 1, 10};           // cash box (2) + number (8), primary key
inline constexpr Field MESA{"MESA", 40, 20};                    // table of the document
inline constexpr Field FECHA_MESA{"FECHA-MESA", 60, 8, K::Unsigned};  // YYYYMMDD; key 3 = MESA + FECHA-MESA
inline const FileDef def{"FACTURAS-T", 1688, {{1, 10}, {11, 18, true}, {29, 11, true}, {40, 28, true}, {68, 20, true}, {88, 8, true}, {96, 8, true}},
                         {&ESTADO, &DOCUMENTO, &MESA, &FECHA_MESA}};
} // namespace ludramek::layout::FACTURAS_T
