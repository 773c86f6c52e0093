// Recording the payment of a receivable debt: one "CA" movement of the
// customer for the debt, carrying minus the amount paid, the payment-form
// breakdown, the received total and the change.
//
// In one unit of work the debt is totalled again from the file: when its
// balance is no longer the amount the screen was paying (another
// workstation paid it meanwhile) nothing is written. A movement that meets
// another in the same hundredth of a second takes the next hundredth.
#pragma once
#include "data/decimal.h"

#include <array>
#include <string>

namespace ludramek {

class Clock;
class Store;

struct PaymentEntry {
    int tipo = 0;               // FORMASPAGO.TIPO-PAGO; 0 empty
    int forma = 0;              // FORMASPAGO.CODIGO
    Decimal monto{0, 2};
};

struct ReceivablePayment {
    std::string cliente;        // CLIENTE-TRAIDO, 12 characters
    long long referencia = 0;   // the debt
    Decimal monto{0, 2};        // the amount to pay: the debt's balance when chosen
    int caja = 0;               // the cash box receiving the money
    std::string fecha;          // FECHA-SISTEMA, YYYYMMDD
    std::array<PaymentEntry, 10> pagos{};
    Decimal totalRecibido{0, 2}, vuelto{0, 2};
};

enum class PaymentOutcome { Written, BalanceChanged, Failed };

struct PaymentRecorded {
    PaymentOutcome outcome = PaymentOutcome::Failed;
    std::string failure;   // Failed: the screen's message
};

// The amount still owed on debt `referencia` as the debt choice offers it:
// its balance when positive, else zero.
Decimal amountOwed(const Decimal& saldo);

PaymentRecorded recordPayment(Store& store, const Clock& clock, const ReceivablePayment& p);

} // namespace ludramek
