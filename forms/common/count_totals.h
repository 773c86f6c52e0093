// TOTALIZARCONTEODINERO: the count boxes and the seven extra boxes of the
// cash count screen turned into row amounts, the amounts per kind and the
// grand total, held in the CONTEODINERO record area.
//
//   row amount   = pieces typed (2 decimals) x value of one piece, cut to 2
//                  decimals;
//   EFECTIVO     = the row amounts less the fixed fund, with its sign (cash
//                  below the fund is a shortfall);
//   TOTAL        = EFECTIVO + debit + credit cards + food vouchers + cheques
//                  + other + foreign currency x EMPRESAS.FACTOR-DIVISA-1 (cut
//                  to 2 decimals). Foreign currency whose local value takes
//                  TOTAL beyond its 11 integer digits is refused, never cut:
//                  it counts as none (DIVISAS 0) and the totals say so.
// Count entries beyond the rows given keep what they hold.
#pragma once
#include "data/decimal.h"
#include "data/record.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

// The extra boxes, in screen order.
enum class Extra { FondoFijo, Debitos, Creditos, Bonos, Cheques, Otros, Divisas };
inline constexpr int kExtras = 7;
// The CONTEODINERO field each extra box feeds, by its index from 0.
const Field& extraField(int index);

// How the count's boxes and the receivables payment's amount boxes read
// typed text: the amount conversion (forms/common/amount_text.h) with ten
// digits to a group.
Decimal countedAmount(std::string_view text);

struct CountBoxes {
    std::vector<std::string> cantidades;          // the quantity boxes of the loaded rows
    std::vector<Decimal> valores;                 // ARREGLO: value of one piece per row, 3 decimals
    std::array<std::string, kExtras> adicionales; // the extra boxes
    Decimal factorDivisa1;                        // EMPRESAS.FACTOR-DIVISA-1
};

struct CountTotals {
    std::vector<Decimal> rows;        // the row amounts
    bool divisasRefused = false;      // the foreign currency's local value does not fit
};
// Totals the boxes into `conteo`.
CountTotals totalizeCount(Record& conteo, const CountBoxes& boxes);

} // namespace ludramek
