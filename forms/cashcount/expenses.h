// The expenses of a cash box (GASTOS) and the expenses screen FRMGASTOS,
// which lists this workstation's box's expenses since its last Z close with
// their total and records new ones (a negative amount is an adjustment). It
// never changes or deletes an expense.
#pragma once
#include "app/form.h"
#include "data/decimal.h"
#include "data/record_read.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Clock;

// The expenses of box `caja` in key order (by time of day), into `out`. A
// missing file has none.
ReadResult expensesOf(Store& store, int caja, std::vector<Record>& out);

// Records an expense of box `caja` at the clock's time of day, or at the
// next free hundredth when another expense of the box has that time.
// `concepto` is Windows-1252 (control bytes become blanks, cut at 40).
// False when the record could not be written.
bool recordExpense(Store& store, const Clock& clock, int caja, std::string_view concepto, const Decimal& monto);

// The amount typed in the screen's amount box ("12,50", "-3", "1.234,00-"):
// up to six integer digits and two decimals, a minus sign before or after.
// nullopt when the text is no such amount.
std::optional<Decimal> typedExpenseAmount(std::string_view text);

std::unique_ptr<Form> makeExpensesForm();

} // namespace ludramek
