/*
 * Fills the numbered template fields of a pre-bill from the order header, the session's company
 * record, the table, the customer and the order lines. The header fields come first, then the
 * customer, then the items, and a failed read at any of these stages returns at once with the
 * table partly filled. The caller therefore has to check the failure before it uses the fields or
 * the item count. Amounts in the totals come from the order header and are not added up from the
 * lines.
 */
#include "forms/documents/prebill_fields.h"

#include "app/session.h"
#include "data/layouts/clientes.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "forms/documents/common_fields.h"
#include "sales/igtf.h"

namespace ludramek::documents {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;
using printing::FieldTable;

namespace {

ReadResult itemFieldsOf(Store& store, const Session& s, const Record& order, const Record& box, FieldTable& f,
                        int& items) {
    const QuantityForm quantity =
        box.sw(C::CANTIDAD_CON_DECIMALES) == 0 ? QuantityForm::Whole : QuantityForm::TwoDecimals;
    // The two options work in opposite senses: 163 drops marked lines when it is 0, 291 drops
    // zero-price lines when it is 1.
    const bool dropMarked = s.reg07Par.sw(C::OPCION_163) == 0;
    const bool dropZero = s.reg07Par.sw(C::OPCION_IMPRESION_291) == 1;
    const std::string table(order.text(T::MESA));
    items = 0;
    Record from(R::def);
    from.setText(R::MESA, table);
    // Time zero with a not-less start places the reading at the table's earliest line.
    from.setNum(R::HORA_RENGLON, 0);
    return forEach(store, from, 0, StartCond::NotLess, [&](const Record& line) {
        // The first line of another table ends the reading.
        if (line.text(R::MESA) != table) return false;
        const bool zeroPrice = line.num(R::PRECIO).isZero();
        // Only lines without a price can be left out, and they are not counted: a marked line at
        // 5.00 still prints.
        if (zeroPrice && ((dropMarked && line.sw(R::MARCA_GRUPO) == 1) || dropZero)) return true;
        ++items;
        // Lines beyond the capacity are counted but not stored, so that the size check sees the
        // real number.
        if (items <= f.itemCapacity())
            itemFields(f, items,
                       {line.text(R::PRODUCTO), line.text(R::DESCRIPCION), line.num(R::CANTIDAD),
                        line.num(R::PRECIO), line.num(R::SUBTOTAL), line.num(R::PRECIO_IVA), line.num(R::TASA_IVA)},
                       quantity);
        return true;
    });
}

} // namespace

BuiltPreBill buildPreBillFields(Store& store, Session& s, const Record& order, const Record& box, FieldTable& f) {
    const Record& emp = s.regEmpPar;
    const Decimal total = order.num(T::TOTAL);
    BuiltPreBill out;
    userAndCompanyFields(f, s);
    f.set(2, showDate(s.fechaSistema.view(), '-'));
    TableLookup table;
    out.failure = tableAndWaiterFields(store, f, order.text(T::MESA), order.num(T::MESONERO), table);
    if (out.failure.failed()) return out;
    const Decimal withIgtf = preBillTotalWithIgtf(total);
    f.set(22, printedAmount(withIgtf));
    f.set(23, unsignedAmountText(
                  igtfTotalInCurrency(withIgtf, emp.num(E::FACTOR_DIVISA_1), emp.sw(E::REDONDEA_IGTF) == 1)));
    f.set(30, printedWhole(order.num(T::PORCENTAJE_SERVICIO)));
    f.set(31, printedAmount(order.num(T::SUBTOTAL)));
    f.set(32, printedAmount(order.num(T::MONTO_PORCENTAJE)));
    f.set(33, printedAmount(total));
    f.set(35, showTime(order.text(T::HORA)));
    f.set(43, printedAmount(order.num(T::MONTO_IVA)));
    // Subtotal plus IVA without the service amount: 80.00 + 12.00 gives 92.00 even where the
    // order's total is 100.00.
    f.set(45, printedAmount(order.num(T::SUBTOTAL) + order.num(T::MONTO_IVA)));
    f.set(46, printedAmount(order.num(T::MONTO_EXENTO)));
    f.set(48, s.referencia07.view().substr(8, 2));
    currencyFields(f, emp, total, emp.num(E::FACTOR_DIVISA_1), emp.num(E::FACTOR_DIVISA_2));

    const CustomerLookup customer = lookUpCustomer(store, order.text(T::RIF_CLIENTE));
    out.failure = customer.read;
    if (out.failure.failed()) return out;
    // An unknown customer is no failure: the customer fields stay as the caller left them.
    if (customer.found) customerFields(f, customer.customer, 51, 50, false);
    out.failure = itemFieldsOf(store, s, order, box, f, out.items);
    return out;
}

} // namespace ludramek::documents
