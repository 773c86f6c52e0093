// A customer's receivable movements and the debts they make. Movements come
// in primary-key order (document, then time of day); a debt is a run of them
// with the same reference and its balance is their sum.
//
// A debt takes its type, dates and description from its "FA" charge, so a
// payment posted at an earlier hour than the charge (a morning payment of
// last night's invoice) never makes it look paid or not yet due; only a debt
// without a charge takes them from its first movement.
#pragma once
#include "data/decimal.h"
#include "data/record_read.h"

#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

struct Debt {
    long long referencia = 0;
    std::string tipo;          // 2 characters
    std::string emision;       // YYYYMMDD
    std::string vence;         // YYYYMMDD
    std::string descripcion;   // 80 characters, Windows-1252
    Decimal saldo{0, 2};       // signed
};

// The movements whose customer is `cliente` (its first 12 characters, the
// rest of the text blank), in key order. A missing file has none.
ReadResult movementsOf(Store& store, std::string_view cliente, std::vector<Record>& out);

// Every debt of the movements, settled or not, in key order.
std::vector<Debt> debtsOf(const std::vector<Record>& movements);
// The debts whose balance is not zero.
std::vector<Debt> openDebts(const std::vector<Record>& movements);

// Totals of a list: debits (positive balances or amounts), credits (the
// magnitudes of the others) and the balance's magnitude.
struct DebtTotals {
    Decimal debitos{0, 2}, creditos{0, 2};
    void add(const Decimal& amount);
    Decimal saldo() const { return (debitos - creditos).abs(); }
};

// The customer key of a typed code: its first 12 characters, blank-padded;
// empty when the text has more that is not blank (no movement can match).
std::string customerKey(std::string_view typed);

} // namespace ludramek
