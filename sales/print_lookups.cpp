/*
 * Each look-up puts the key into an empty record, reads it through readRecord and turns a missing
 * or deactivated one into what a printout shows. They share no state. The read's own result goes
 * back beside the values, so a caller can tell a failed read from a record that is not on file.
 */
#include "sales/print_lookups.h"

#include "data/layouts/clientes.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/text1252.h"

namespace ludramek::documents {

namespace C = layout::CLIENTES;
namespace M = layout::MESAS;
namespace W = layout::MESONEROS;

std::string unknownName(size_t width) { return padRight("???..", width); }

TableLookup lookUpTable(Store& store, std::string_view code) {
    TableLookup out;
    out.table = Record(M::def);
    out.table.setText(M::CODIGO, code);
    out.read = readRecord(store, out.table).missingAsEmpty();
    out.active = out.read.found() && out.table.sw(M::ESTADO) != 1;
    out.description = out.active ? std::string(out.table.text(M::DESCRIPCION)) : unknownName(30);
    return out;
}

WaiterLookup lookUpWaiter(Store& store, const Decimal& code) {
    Record waiter(W::def);
    waiter.setNum(W::CODIGO, code);
    WaiterLookup out;
    out.read = readRecord(store, waiter).missingAsEmpty();
    const bool active = out.read.found() && waiter.text(W::ESTADO) != "1";
    out.name = active ? std::string(waiter.text(W::NOMBRE)) : unknownName(30);
    return out;
}

CustomerLookup lookUpCustomer(Store& store, std::string_view rif) {
    CustomerLookup out;
    out.customer.setText(C::RIF, rif);
    out.read = readRecord(store, out.customer).missingAsEmpty();
    // A customer marked "*" still has its fields in the record, so callers must go by found.
    out.found = out.read.found() && out.customer.text(C::ESTADO) != "*";
    return out;
}

} // namespace ludramek::documents
