// TASASIVA: VAT rates by period of validity.
#pragma once
#include "data/record.h"

namespace ludramek::layout::TASASIVA {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline constexpr Field DESDE{"DESDE", 1, 8, K::Unsigned};
inline constexpr Field HASTA{"HASTA", 9, 8, K::Unsigned};
// The four rates share one shape: five digits, the last two of them decimals, so 01600 reads as
// 16.00 and 999.99 is the highest rate that fits.
inline constexpr Field TASA_1{"TASA-1", 17, 5, K::Unsigned, 2};
inline constexpr Field TASA_2{"TASA-2", 22, 5, K::Unsigned, 2};
inline constexpr Field TASA_3{"TASA-3", 27, 5, K::Unsigned, 2};
inline constexpr Field TASA_4{"TASA-4", 32, 5, K::Unsigned, 2};
// The only key is DESDE, the start of the period. The named fields end at byte 36 of the 537.
inline const FileDef def{"TASASIVA", 537, {{1, 8}},
                         {&ESTATUS, &DESDE, &HASTA, &TASA_1, &TASA_2, &TASA_3, &TASA_4}};
} // namespace ludramek::layout::TASASIVA
