/*
 * Fills numbered entries of a print field table from the session, the store and records the caller
 * already holds. The groups are independent, so a caller picks those its document needs. Only the
 * table and waiter group reads the store and can fail; the others just format what they are given.
 */
#include "forms/documents/common_fields.h"

#include "app/session.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "data/picture.h"

namespace ludramek::documents {

namespace CL = layout::CLIENTES;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;
using printing::FieldTable;

void userAndCompanyFields(FieldTable& f, const Session& s) {
    const Record& emp = s.regEmpPar;
    f.set(1, s.regUsrPar.text(U::NOMBRE));
    f.set(3, emp.text(E::CODIGO));
    f.set(4, emp.text(E::NOMBRE).substr(0, 50));
    f.set(34, "");
    f.set(36, emp.text(E::NOMBRE).substr(0, 50));
    f.set(38, emp.text(E::DIRECCION).substr(0, 50));
    f.set(41, emp.text(E::DIRECCION_2).substr(0, 50));
    f.set(42, emp.text(E::RIF));
}

// `table` is set even when the read fails. A failure returns at once, so later fields stay unset:
// a waiter that cannot be read leaves 5 to 7 filled and 8 not.
ReadResult tableAndWaiterFields(Store& store, FieldTable& f, std::string_view tableCode, const Decimal& waiterCode,
                                TableLookup& table) {
    f.set(5, tableCode);
    table = lookUpTable(store, tableCode);
    if (table.read.failed()) return table.read;
    f.set(6, table.description);
    f.set(7, editNumber(waiterCode, "999", DecimalMark::Point));
    const WaiterLookup waiter = lookUpWaiter(store, waiterCode);
    if (waiter.read.failed()) return waiter.read;
    f.set(8, waiter.name);
    return {};
}

void customerFields(FieldTable& f, const Record& c, int nameField, int addressWidth, bool shortName) {
    const size_t width = size_t(addressWidth);
    f.set(50, c.text(CL::RIF));
    f.set(nameField, c.text(CL::NOMBRE));
    f.set(54, c.text(customer::CEDULA));
    f.set(56, c.text(customer::DIRECCION).substr(0, width));
    // With a width of 40, 056 takes characters 0 to 39 and 057 takes 40 to 79. From 50 up, 057 is
    // left as it was.
    if (width < 50) f.set(57, c.text(customer::DIRECCION).substr(width, width));
    f.set(59, c.text(customer::TELEFONO).substr(0, 50));
    f.set(60, c.text(customer::DATO_ADICIONAL1).substr(0, 50));
    f.set(62, c.text(customer::DATO_ADICIONAL2).substr(0, 50));
    if (shortName) {
        f.set(76, c.text(CL::NOMBRE).substr(0, 20));
        f.set(77, c.text(CL::NOMBRE).substr(20, 20));
    }
}

// 082 and 049 apply the company's adjustment; 013 applies `factor2` instead, on the same divisor
// as 049.
void currencyFields(FieldTable& f, const Record& emp, const Decimal& total, const Decimal& factor1,
                    const Decimal& factor2) {
    const Decimal adjustment = emp.num(E::AJUSTE_REFERENCIAL);
    f.set(82, emp.sw(E::USA_VALOR_REFERENCIAL) == 1
                  ? unsignedAmountText(convertedAmount(
                        total, {.divisor = emp.num(E::VALOR_REFERENCIAL), .adjustment = adjustment}))
                  : printedAmount(Decimal(0, 2)));
    f.set(49, printedAmount(convertedAmount(total, {.divisor = factor1, .adjustment = adjustment})));
    f.set(13, printedAmount(convertedAmount(total, {.divisor = factor1, .factor = factor2})));
}

void itemFields(FieldTable& f, int n, const ItemAmounts& item, QuantityForm quantity) {
    f.setItem(n, 2, item.product);
    f.setItem(n, 3, item.description);
    f.setItem(n, 4, printedQuantity(item.quantity, quantity));
    f.setItem(n, 5, printedAmount(item.price));
    f.setItem(n, 6, printedAmount(item.subtotal));
    f.setItem(n, 7, printedAmount(item.priceWithVat));
    // Cut, not rounded: 1.99 x 1.255 = 2.49745 gives 2.49.
    f.setItem(n, 8, printedAmount((item.priceWithVat * item.quantity).truncated(2)));
    f.setItem(n, 9, printedAmount(item.vatRate));
    // 047 is shared by all items, so the last one with a rate above zero decides it: 16.00
    // followed by 0.00 leaves 16.00.
    if (item.vatRate > Decimal(0, 2)) f.set(47, printedAmount(item.vatRate));
}

} // namespace ludramek::documents
