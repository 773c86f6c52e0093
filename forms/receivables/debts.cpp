/*
 * Reads a customer's movements as one unbroken key range and folds them into debts. collect starts
 * at the customer's lowest key and stops at the first movement of someone else. debtsOf depends on
 * the order this gives, because it compares a reference only with the last debt it opened:
 * movements of one reference that were not adjacent would come out as separate debts.
 */
#include "forms/receivables/debts.h"

#include "data/layouts/cuentasporcobrar.h"
#include "data/text1252.h"

namespace ludramek {

namespace C = layout::CUENTASPORCOBRAR;

std::string customerKey(std::string_view typed) {
    const size_t width = size_t(C::CLIENTE.length);
    // Text beyond the width is refused, not cut, since a longer code would otherwise bring up the
    // customer who shares its first 12 characters.
    if (typed.size() > width && !trim(typed.substr(width)).empty()) return {};
    return padRight(typed.substr(0, width), width);
}

namespace {

// Document 0 and time 0 make this the lowest key the customer can have, so a NotLess start lands
// on the customer's first movement.
Record startKey(std::string_view key) {
    Record from = C::emptyMovement();
    from.setText(C::CLIENTE, key);
    from.setNum(C::DOCUMENTO, 0);
    from.setNum(C::HORA, 0);
    return from;
}

ReadResult collect(std::string_view cliente, std::vector<Record>& out,
                   const std::function<ReadResult(const Record&, const RecordVisitor&)>& walk) {
    // Emptied before the key is checked, so a code that can match nobody does not leave an earlier
    // call's movements in out.
    out.clear();
    const std::string key = customerKey(cliente);
    if (key.empty()) return {};
    return walk(startKey(key), [&](const Record& m) {
        if (m.text(C::CLIENTE) != key) return false;
        out.push_back(m);
        return true;
    });
}

} // namespace

ReadResult movementsOf(Store& store, std::string_view cliente, std::vector<Record>& out) {
    return collect(cliente, out, [&](const Record& from, const RecordVisitor& each) {
        return forEach(store, from, 0, StartCond::NotLess, each).missingAsEmpty();
    });
}


// Example for one reference: a payment of -20,00 comes first and opens the debt with its own
// fields, then the "FA" charge of 60,00 replaces them, and the balance ends at 40,00. A second
// charge of the same reference adds to the balance but leaves the fields alone.
std::vector<Debt> debtsOf(const std::vector<Record>& movements) {
    std::vector<Debt> debts;
    bool charged = false;   // the current debt took its fields from a charge
    auto describe = [](Debt& d, const Record& m) {
        d.tipo = m.text(C::TIPO);
        d.emision = m.text(C::FECHA_EMISION);
        d.vence = m.text(C::FECHA_VENCE);
        d.descripcion = m.text(C::DESCRIPCION);
    };
    for (const Record& m : movements) {
        const long long ref = m.num(C::REFERENCIA).toInt();
        const bool charge = m.text(C::TIPO) == "FA";
        if (debts.empty() || debts.back().referencia != ref) {
            debts.push_back({});
            debts.back().referencia = ref;
            describe(debts.back(), m);
            charged = charge;
        } else if (charge && !charged) {
            describe(debts.back(), m);
            charged = true;
        }
        debts.back().saldo += m.num(C::MONTO);
    }
    return debts;
}

std::vector<Debt> openDebts(const std::vector<Record>& movements) {
    std::vector<Debt> open;
    for (Debt& d : debtsOf(movements))
        if (!d.saldo.isZero()) open.push_back(std::move(d));
    return open;
}

// Subtracting a negative amount raises the credits: -25,00 adds 25,00 to creditos. Zero takes the
// same branch and changes nothing.
void DebtTotals::add(const Decimal& amount) {
    if (amount > Decimal())
        debitos += amount;
    else
        creditos -= amount;
}

} // namespace ludramek
