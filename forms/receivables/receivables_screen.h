// The receivables screen FRMCUENTASPORCOBRAR: one customer's account (every
// movement, or the open debts), its totals, the debt report and account
// statement, and the way to pay a debt (FRMCANCELACUENTASPORCOBRAR).
//
// The debt choice FRMCANCELACUENTASPORCOBRAR: the customer's open debts;
// a click on one puts it in entry 1 of ARREGLO-PAGO and opens the payment
// screen, and closes when that returns.
#pragma once
#include "app/form.h"
#include <memory>
#include <string>
#include <vector>

namespace ludramek {

struct Debt;
class Control;

std::unique_ptr<Form> makeReceivablesForm();
std::unique_ptr<Form> makeDebtChoiceForm();

// Fills a seven-column list with debts (or movements made into one-movement
// debts) and returns nothing; the totals go to the three boxes.
void showDebtRows(Form& form, const std::vector<Debt>& rows);

} // namespace ludramek
