/*
 * Turns order records into invoice records field by field, and an invoice line back into an order
 * line. It works on records in memory only: no file is opened, and what is returned still has to
 * be written by the caller. Both directions of the line conversion share one table of byte ranges,
 * so a change there alters invoicing and reopening together. The two invoice builders end by
 * rewriting their unsigned numbers, once the other fields are in place.
 */
#include "sales/invoice_records.h"
#include "sales/station.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"

namespace ludramek {

namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;
namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;

namespace {

// The order line's bytes that the invoice line holds in the same order, 41
// bytes further on: description to the third kitchen slot, and the second
// text to the side-dish mark.
struct CarriedBytes {
    int from, length;
};
// Offsets are those of the order line. Bytes 72 to 208 land at 113 to 249 and bytes 217 to 272 at
// 258 to 313; bytes 209 to 216 belong to neither range and are not carried.
constexpr CarriedBytes kCarried[] = {{72, 137}, {217, 56}};
constexpr int kLineShift = 41;

// Every numeric field written as plain digits (a sign moved in is dropped).
void makeUnsigned(Record& r) {
    for (const Field* f : r.def().fields)
        if (f->kind == FieldKind::Unsigned) r.setNum(*f, r.num(*f));
}

} // namespace

Record invoiceLine(const Record& order, const InvoiceStamp& stamp) {
    Record line(FR::def);
    // The ranges move as raw bytes with no conversion, so the fields inside them must keep the
    // same widths and order in both layouts.
    for (const CarriedBytes& c : kCarried) line.put(c.from + kLineShift, order.at(c.from, c.length));
    line.setText(FR::DOCUMENTO, stamp.documento);
    line.setText(FR::RENGLON, order.text(PR::RENGLON));
    line.setText(FR::RENGLON_2, order.text(PR::RENGLON));
    line.setText(FR::MESA, order.text(PR::MESA_RENGLON));
    for (const Field* f : {&FR::PRODUCTO, &FR::PRODUCTO_2, &FR::PRODUCTO_3}) line.setText(*f, order.text(PR::PRODUCTO));
    line.setText(FR::FECHA, stamp.fecha);
    line.setText(FR::FECHA_2, stamp.fecha);
    line.setText(FR::HORA_RENGLON, order.text(PR::HORA_RENGLON));
    // Has to follow the raw copy, which may have brought in a signed number.
    makeUnsigned(line);
    return line;
}

Record orderLineOf(const Record& invoiceLine) {
    Record line(PR::def);
    for (const CarriedBytes& c : kCarried) line.put(c.from, invoiceLine.at(c.from + kLineShift, c.length));
    line.setText(PR::MESA, invoiceLine.text(FR::MESA));
    // The invoice line gives one table code, which fills both table fields here; readTableLines
    // finds lines by MESA_RENGLON.
    line.setText(PR::MESA_RENGLON, invoiceLine.text(FR::MESA));
    line.setText(PR::HORA_RENGLON, invoiceLine.text(FR::HORA_RENGLON));
    line.setText(PR::RENGLON, invoiceLine.text(FR::RENGLON));
    line.setText(PR::PRODUCTO, invoiceLine.text(FR::PRODUCTO));
    line.setNum(PR::HORA_PRINCIPAL, 0);
    return line;
}

Record invoiceHeader(const Record& order, const Station& s, const InvoiceStamp& stamp) {
    namespace E = layout::EMPRESAS;
    Record h(FT::def);
    h.setText(FT::ESTADO, stamp.paid ? "C" : " ");
    h.setText(FT::DOCUMENTO, stamp.documento);
    h.setText(FT::DOCUMENTO_2, stamp.documento);
    for (const Field* f : {&FT::FECHA, &FT::FECHA_MESONERO, &FT::FECHA_MESA, &FT::FECHA_CLIENTE})
        h.setText(*f, stamp.fecha);
    h.setText(FT::MESONERO, order.text(PT::MESONERO));
    h.setText(FT::MESA, order.text(PT::MESA));
    h.setText(FT::RIF_CLIENTE, order.text(PT::RIF_CLIENTE));
    struct Copy {
        const Field& to;
        const Field& from;
    };
    const Copy copies[] = {
        {FT::SUBTOTAL, PT::SUBTOTAL},
        {FT::MONTO_PORCENTAJE, PT::MONTO_PORCENTAJE},
        {FT::MONTO_IVA, PT::MONTO_IVA},
        {FT::TOTAL, PT::TOTAL},
        {FT::MONTO_EXENTO, PT::MONTO_EXENTO},
        {FT::BASE_IMPONIBLE, PT::BASE_IMPONIBLE},
        {FT::PORCENTAJE_SERVICIO, PT::PORCENTAJE_SERVICIO},
        {FT::FORMA_PAGO_2602, PT::FORMA_PAGO_2602},
        {FT::TASA_IVA_2602, PT::TASA_IVA_2602},
        {FT::NUMERO_PEDIDO, PT::NUMERO_PEDIDO},
        {FT::DESCUENTO, PT::DESCUENTO},
        {FT::RECARGO, PT::RECARGO},
    };
    for (const Copy& c : copies) h.setNum(c.to, order.num(c.from));
    h.setText(FT::INDICADOR, order.text(PT::INDICADOR));
    h.setNum(FT::TIPO_MESA, s.table.num(layout::MESAS::TIPO_MESA));
    // Factors come from the company record held by the station, not from those the order header
    // stored at its last recomputation.
    h.setNum(FT::FACTOR_CAMBIO_1, s.company.num(E::FACTOR_DIVISA_1));
    h.setNum(FT::FACTOR_CAMBIO_2, s.company.num(E::FACTOR_DIVISA_2));
    // An unpaid header leaves these fields as the new record cleared them.
    if (stamp.paid) {
        h.setText(FT::PAGOS, order.text(PT::PAGOS));
        h.setNum(FT::TOTAL_PAGOS, order.num(PT::TOTAL_PAGOS));
        h.setNum(FT::VUELTO, order.num(PT::VUELTO));
        h.setNum(FT::PROPINA, order.num(PT::PROPINA));
        h.setText(FT::USUARIO, s.user.text(layout::USUARIOS::CLAVE));
    }
    h.setText(FT::HORA, stamp.hora);
    makeUnsigned(h);
    return h;
}

} // namespace ludramek
