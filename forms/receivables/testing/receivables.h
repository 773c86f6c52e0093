// Shared pieces of the receivables tests: a customer's movements, the
// payment forms, what the debt choice hands the payment screen.
#pragma once
#include "app/headless.h"
#include "app/testing/headless_driving.h"
#include "app/session.h"
#include "data/layouts/cuentasporcobrar.h"
#include "forms/receivables/payment_table.h"
#include "forms/testing/fixture.h"

#include <string>

namespace ludramek::receivablestest {

namespace C = layout::CUENTASPORCOBRAR;

inline const std::string kCliente = "V12345678   ";

inline Record movement(const char* tipo, long long doc, long long hora, long long fecha, long long cents,
                       const std::string& cliente = kCliente) {
    Record r = C::emptyMovement();
    C::setCliente(r, cliente);
    C::setDocumento(r, doc);
    C::setFecha(r, fecha);
    r.setNum(C::HORA, hora);
    r.setText(C::TIPO, tipo);
    r.setText(C::DESCRIPCION, std::string(tipo) == "FA" ? "FACTURACION..." : "PAGO...");
    r.setNum(C::MONTO, money(cents));
    if (std::string(tipo) == "CA") r.setNum(C::NUMERO_CIERRE, 0);
    return r;
}

// Debt 123 (100,00 charged last night, 40,00 paid this morning), debt 124
// settled, debt 125 overpaid; another customer's debt after them.
inline void account(testing::Fixture& f) {
    f.write(movement("FA", 123, 19400000, 20240304, 10000));
    f.write(movement("CA", 123, 8150000, 20240305, -4000));
    f.write(movement("FA", 124, 10000000, 20240301, 5000));
    f.write(movement("CA", 124, 11000000, 20240302, -5000));
    f.write(movement("FA", 125, 10000000, 20240305, 10000));
    f.write(movement("CA", 125, 12000000, 20240305, -13000));
    f.write(movement("FA", 1, 9000000, 20240301, 77700, "V123456789  "));
}

// Payment forms: cash, a foreign currency (not offered), a credit card.
inline void paymentForms(testing::Fixture& f) {
    f.load(R"({"FORMASPAGO": [
        {"CODIGO": "001", "NOMBRE": "EFECTIVO", "TIPO-PAGO": "1"},
        {"CODIGO": "002", "NOMBRE": "DÓLARES", "TIPO-PAGO": "7"},
        {"CODIGO": "003", "NOMBRE": "TARJETA DE CRÉDITO", "TIPO-PAGO": "4"}]})");
}

// What the debt choice hands the payment screen: debt `ref`, owing `cents`,
// paid at box 03 on the run's date 05/03/2024.
inline ReceivablePaymentCall::Request handOver(Session& s, long long ref, long long cents) {
    s.fechaSistema = "20240305";
    ReceivablePaymentCall::Request r{.customer = kCliente, .payer = "JUAN PÉREZ", .cashBox = "03"};
    clearPaymentTable(r.debts);
    setPaymentEntry(r.debts, 1, ref, money(cents), "FACTURACION...");
    return r;
}

using test_support::typeInto;

} // namespace ludramek::receivablestest
