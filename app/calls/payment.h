// The call of the payment screen (forms/payment).
#pragma once
#include "app/call.h"
#include "app/calls/table_in_use.h"
#include "data/decimal.h"
#include <string_view>
#include <vector>

namespace ludramek {

struct TableHold;

// FRMCANCELACION: the payment of an order document.
struct PaymentCall {
    static constexpr std::string_view kForm = "FRMCANCELACION";
    // Where the payment screen was opened from.
    enum class Origin { None, ChooseTable, Order };
    struct Request {
        Shared<Origin> origin = Origin::None;    // ORIGEN-CANCELACION "ESCOGER MESA"/"PEDIDO"
        Shared<Item<10>> document;              // DOCUMENTO-A-CANCELAR
        TableInUse table;                       // MESA-LECTURA, REG-08-PAR
        // The caller's hold on the table (its lock record, BLOQUEO, and the
        // stand the changes land on: sales/table_lock.h), which the payment
        // then works under; nullptr when the caller holds none.
        TableHold* hold = nullptr;
        Shared<bool> paid = false;              // DOCUMENTO-PAGADO as the caller preset it
    };
    struct Answer {
        Shared<bool> paid = false;              // DOCUMENTO-PAGADO "SI"/"NO" (in-out): "SI" once accepted
        Shared<Decimal> change{0, 2};           // MONTO-VUELTO-LEC
        // The hold on the table lapsed and another workstation took the
        // table: the payment told it and wrote nothing, and the caller's
        // screen, whose table it is no longer, closes without a word.
        bool tableTaken = false;
    };
    static const CallKind& kind();
};

std::vector<const CallKind*> paymentCallKinds();

} // namespace ludramek
