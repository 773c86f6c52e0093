/*
 * Records a payment as one movement, inside a unit of work that first totals the debt again. The
 * steps run in a fixed order: open the file, begin the work, read the balance, compare it, write,
 * commit. The commit is reached only after a successful write, and the returns before it leave
 * with nothing written.
 */
#include "forms/receivables/payment_record.h"

#include "data/clock.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/record_read.h"
#include "data/store.h"
#include "forms/receivables/debts.h"

namespace ludramek {

namespace C = layout::CUENTASPORCOBRAR;

Decimal amountOwed(const Decimal& saldo) { return saldo > Decimal() ? saldo : Decimal(0, 2); }

namespace {

Record paymentMovement(const ReceivablePayment& p) {
    Record r = C::emptyMovement();
    r.setText(C::ESTADO, "0");
    C::setCliente(r, p.cliente);
    C::setDocumento(r, p.referencia);
    // std::stoll throws on empty text, so an empty date is turned into 0 first.
    C::setFecha(r, std::stoll(p.fecha.empty() ? "0" : p.fecha));
    r.setText(C::TIPO, "CA");
    r.setText(C::DESCRIPCION, "PAGO...");
    r.setNum(C::CAJA, p.caja);
    r.setNum(C::NUMERO_CIERRE, 0);
    // A debt's balance is the sum of its movements, so the payment is stored negative: 60,00 owed
    // and -60,00 paid make zero. Money handed over beyond the debt shows only in the received
    // total and the change.
    r.setNum(C::MONTO, -p.monto);
    for (size_t i = 0; i < p.pagos.size(); ++i) {
        // An entry that pays nothing is an empty entry.
        const PaymentEntry& e = p.pagos[i];
        const bool used = !e.monto.isZero();
        r.setNum(C::PAGO_TIPO[i], used ? e.tipo : 0);
        r.setNum(C::PAGO_FORMA[i], used ? e.forma : 0);
        r.setText(C::PAGO_TEXTO[i], "");
        r.setNum(C::PAGO_MONTO[i], used ? e.monto : Decimal());
        r.setNum(C::PAGO_NUMERO[i], 0);
    }
    r.setNum(C::TOTAL_RECIBIDO, p.totalRecibido);
    r.setNum(C::VUELTO, p.vuelto);
    return r;
}

} // namespace

PaymentRecorded recordPayment(Store& store, const Clock& clock, const ReceivablePayment& p) {
    constexpr const char* kNotRecorded = "Problemas al actualizar cuentas x cobrar!";
    auto file = store.connect(C::def);
    file->open(OpenMode::InputOutput);
    if (!file->ok()) return {PaymentOutcome::Failed, failureMessage(*file, kNotRecorded)};
    auto [work, failure] = beginWork(store);
    if (!work) return {PaymentOutcome::Failed, failure};

    // The balance is read without holding the movements: the unit of work
    // already keeps every other workstation's change out until it ends, and
    // holds would make the next workstation's check meet this one's records
    // in the moment between its commit and its close.
    std::vector<Record> movements;
    if (const ReadResult read = movementsOf(store, p.cliente, movements); read.failed())
        return {PaymentOutcome::Failed, failureMessage(read, kNotRecorded)};
    // Stays zero when the reference has no movements at all, which then differs from any positive
    // amount being paid.
    Decimal saldo(0, 2);
    for (const Debt& d : debtsOf(movements))
        if (d.referencia == p.referencia) saldo = d.saldo;
    // Example: the screen was opened for 60,00 and another workstation has since paid 20,00. The
    // file now gives 40,00, so the payment is turned away.
    if (amountOwed(saldo) != p.monto) return {PaymentOutcome::BalanceChanged};

    Record r = paymentMovement(p);
    long long hora = std::stoll(clock.timeHHMMSSCC());
    // Only a duplicate key is tried again, one hundredth later: 16200000 is followed by 16200001.
    // Any other status leaves the loop at once, and a key still duplicate after 100 tries is
    // reported below as a failure.
    for (int tries = 0; tries < 100; ++tries, ++hora) {
        r.setNum(C::HORA, hora);
        file->write(r);
        if (file->status() != fs_status::DUPLICATE_KEY) break;
    }
    std::string problem;
    if (!file->ok())
        problem = failureMessage(*file, kNotRecorded);
    else if (!work->commit())
        problem = failureMessage(*work, kNotRecorded);
    // The failure text is taken before this point because after the reset there is no unit of work
    // left to ask.
    work.reset();
    file->close();
    if (!problem.empty()) return {PaymentOutcome::Failed, problem};
    return {PaymentOutcome::Written};
}

} // namespace ludramek
