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
//                  to 2 decimals).
//
// What the count cannot keep whole is refused, never cut, and counts as
// none (the totals say so):
//  - a row whose pieces take more than the count entry's five digits, or
//    whose amount takes more than the row amount's nine integer digits: what
//    was typed could not be shown again as it was saved;
//  - foreign currency whose local value takes TOTAL beyond its 11 integer
//    digits (DIVISAS 0).
// The count is written into the record area whole, once everything is
// worked out, or not at all. Count entries beyond the rows given keep what
// they hold; an entry's value keeps the piece's last five integer digits.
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
    std::vector<Decimal> rows;        // the row amounts (0 for a refused row)
    std::vector<size_t> refusedRows;  // the rows refused, from 0
    bool divisasRefused = false;      // the foreign currency's local value does not fit
    bool refused() const { return divisasRefused || !refusedRows.empty(); }
};
// Totals the boxes into `conteo`.
CountTotals totalizeCount(Record& conteo, const CountBoxes& boxes);

} // namespace ludramek
