// CONTEODINERO: the last saved cash count of each cash box, one record per
// box, written by the cash count screen, read by its report and the cash
// close, deleted by the Z close.
//
// Count entry n (1 to 20) belongs to the n-th DENOMINACIONES record in key
// order: the record carries neither the code nor the name of a denomination.
//
// Amounts are unsigned except EFECTIVO and TOTAL: cash below the fixed fund
// is a shortfall and keeps its sign in the zone of the last digit (records
// written without a sign read as positive).
#pragma once
#include "data/record.h"

namespace ludramek::layout::CONTEODINERO {
using K = FieldKind;
inline constexpr int kEntries = 20;
inline constexpr int kEntryLength = 26;

inline constexpr Field ESTATUS{"ESTATUS", 0, 1};                          // not used
inline constexpr Field CAJA{"CAJA", 1, 2, K::Unsigned};                   // primary key: the counted box
// Count entry n: pieces counted (the whole part, its last five digits), the
// value of one piece at the time of the count, the row's amount.
inline constexpr auto DENOMINACION_CANTIDAD =
    repeatedField<"DENOMINACION-CANTIDAD", kEntries>(3, 5, K::Unsigned, 0, kEntryLength);
inline constexpr auto DENOMINACION_VALOR =
    repeatedField<"DENOMINACION-VALOR", kEntries>(8, 8, K::Unsigned, 3, kEntryLength);
inline constexpr auto DENOMINACION_MONTO =
    repeatedField<"DENOMINACION-MONTO", kEntries>(16, 13, K::Unsigned, 2, kEntryLength);
inline constexpr Field DENOMINACION{"DENOMINACION", 3, kEntries * kEntryLength};  // the 20 entries whole
inline constexpr Field FONDO_FIJO{"FONDO-FIJO", 523, 13, K::Unsigned, 2};  // the change float left in the box
inline constexpr Field EFECTIVO{"EFECTIVO", 536, 13, K::Signed, 2};        // entry amounts less the fixed fund
inline constexpr Field DEBITOS{"DEBITOS", 549, 13, K::Unsigned, 2};
inline constexpr Field CREDITOS{"CREDITOS", 562, 13, K::Unsigned, 2};
inline constexpr Field BONOS{"BONOS", 575, 13, K::Unsigned, 2};            // food vouchers
inline constexpr Field CHEQUES{"CHEQUES", 588, 13, K::Unsigned, 2};
inline constexpr Field OTROS{"OTROS", 601, 13, K::Unsigned, 2};
// EFECTIVO + the five kinds + DIVISAS x EMPRESAS.FACTOR-DIVISA-1
inline constexpr Field TOTAL{"TOTAL", 614, 13, K::Signed, 2};
inline constexpr Field DIVISAS{"DIVISAS", 627, 13, K::Unsigned, 2};        // in the foreign currency's units
inline constexpr Field TOTAL_640{"TOTAL-640", 640, 13, K::Unsigned, 2};    // reserved, never given a value

namespace detail {
inline std::vector<const Field*> fields() {
    std::vector<const Field*> out{&ESTATUS, &CAJA};
    for (int i = 0; i < kEntries; ++i)
        for (const auto* e : {&DENOMINACION_CANTIDAD, &DENOMINACION_VALOR, &DENOMINACION_MONTO})
            out.push_back(&(*e)[size_t(i)]);
    for (const Field* f : {&FONDO_FIJO, &EFECTIVO, &DEBITOS, &CREDITOS, &BONOS, &CHEQUES, &OTROS, &TOTAL,
                           &DIVISAS, &TOTAL_640})
        out.push_back(f);
    return out;
}
} // namespace detail

inline const FileDef def{"CONTEODINERO", 1627, {{1, 2}}, detail::fields(), {&DENOMINACION}};
} // namespace ludramek::layout::CONTEODINERO
