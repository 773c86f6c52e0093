/*
 * Looks up a ticket's table, waiter and customer and turns them, the document header and its lines
 * into the numbered texts the templates print. readMasters comes first, since stopsTickets and
 * fillHeaderFields rely on the records and found flags it leaves. Fields are reached through the
 * pointers of HeaderLayout and LineLayout, so the same code serves orders and invoices. Only
 * readMasters reads the store; the fill functions work on records already in memory. They leave
 * alone the fields that a style or a customer not found rules out, so the field table must come in
 * cleared.
 */
#include "printing/kitchen/ticket_fields.h"

#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "printing/kitchen/ticket_numbers.h"
#include "printing/templates/printed_values.h"

#include <cstdio>

namespace ludramek::kitchen {
namespace {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;
namespace W = layout::MESONEROS;
namespace CL = layout::CLIENTES;

printing::AmountWidth widthOf(bool wide) { return wide ? printing::AmountWidth::Wide : printing::AmountWidth::Normal; }

// Customer fields the tickets print (offset, length in the CLIENTES record).
struct Slice {
    int offset;
    int length;
};
// The first four slices follow on from one another (63 + 12 = 75, 75 + 120 = 195, 195 + 80 = 275)
// and end at 355; the next starts at 435, so the 80 bytes between are not taken.
constexpr Slice kCedula{63, 12};
constexpr Slice kDireccion{75, 120};
constexpr Slice kTelefono{195, 80};
constexpr Slice kDatoAdicional1{275, 80};
constexpr Slice kDatoAdicional2{435, 120};  // DATO-ADICIONAL2 and the 40 bytes after it

// The result is a view and owns no bytes: the record must stay alive and unchanged while it is in
// use.
std::string_view slice(const Record& r, Slice s) { return r.at(s.offset, s.length); }

Decimal amountOf(const Record& r, const Field* f) { return r.num(*f); }

// The total in currency 1 at the document's exchange factor.
Decimal referenceTotal(const HeaderLayout& h, const Record& header, const Record& empresa) {
    // The factor is the one kept in the document's own header, while the adjustment comes from the
    // company record.
    return convertedAmount(header.num(*h.total),
                           {.divisor = header.num(*h.factorCambio1), .adjustment = empresa.num(E::AJUSTE_REFERENCIAL)});
}

// `found` means read and active; `active` is asked only once the record has been read. A missing
// record is no failure, so the caller sees failed() only for a real read problem and uses `found`
// for the rest.
ReadResult readFlagged(Store& store, Record& rec, bool& found, bool (*active)(const Record&)) {
    const ReadResult r = readRecord(store, rec);
    found = r.found() && active(rec);
    return r.missingAsEmpty();
}

} // namespace

bool TicketMasters::stopsTickets() const {
    // A deactivated table has mesaFound false but ESTADO 1, so its switch still counts: with
    // IMPRIME_COMANDA 0 it stops the tickets. A missing table was left blank by readMasters and
    // falls through to the waiter.
    if (mesaFound || mesa.sw(M::ESTADO) == 1) {
        if (mesa.sw(M::IMPRIME_COMANDA) != 1) return true;
    }
    // A deactivated waiter has mesoneroFound false and so stops nothing, unlike a deactivated
    // table.
    return mesoneroFound && mesonero.sw(W::IMPRIME_COMANDA) != 1;
}

// Each look-up sets the key from the header, reads, and puts a stand-alone blank record with key
// and unknown name where nothing active was found. The first failed read returns at once, leaving
// the later masters of `out` as they were, so `out` is not to be used after a failure.
ReadResult readMasters(Store& store, const HeaderLayout& h, const Record& header, TicketMasters& out) {
    out.mesa = Record(M::def);
    out.mesa.setText(M::CODIGO, header.text(*h.mesa));
    ReadResult r = readFlagged(store, out.mesa, out.mesaFound, [](const Record& t) { return t.sw(M::ESTADO) != 1; });
    if (r.failed()) return r;
    if (!out.mesaFound) {
        // A deactivated table keeps its own switch; one not found has none.
        if (out.mesa.sw(M::ESTADO) != 1) {
            // ESTADO other than 1 can only mean a missing table here, as an existing one would
            // have set mesaFound. The key is set again because the new record starts without it.
            out.mesa = Record(M::def);
            out.mesa.setText(M::CODIGO, header.text(*h.mesa));
        }
        // A deactivated table loses its name too, but keeps the ESTADO and switch that
        // stopsTickets reads.
        out.mesa.setText(M::DESCRIPCION, kUnknownName);
    }

    out.mesonero = Record(W::def);
    out.mesonero.setNum(W::CODIGO, header.num(*h.mesonero));
    r = readFlagged(store, out.mesonero, out.mesoneroFound, [](const Record& w) { return w.sw(W::ESTADO) != 1; });
    if (r.failed()) return r;
    if (!out.mesoneroFound) {
        // This also wipes a waiter who exists but is deactivated, so neither the name nor the
        // switch of that record is seen later.
        out.mesonero = Record(W::def);
        out.mesonero.setNum(W::CODIGO, header.num(*h.mesonero));
        out.mesonero.setText(W::NOMBRE, kUnknownName);
    }

    out.cliente = Record(CL::def);
    out.cliente.setText(CL::RIF, header.text(*h.rifCliente));
    // The customer's ESTADO is a text field where "*" means deactivated, not a switch compared
    // with 1.
    r = readFlagged(store, out.cliente, out.clienteFound, [](const Record& c) { return c.text(CL::ESTADO) != "*"; });
    if (r.failed()) return r;
    if (!out.clienteFound) {
        out.cliente = Record(CL::def);
        out.cliente.setText(CL::RIF, header.text(*h.rifCliente));
        out.cliente.setText(CL::NOMBRE, kUnknownName);
    }
    return {};
}

void fillHeaderFields(printing::FieldTable& t, const FieldStyle& style, const TicketSource& src,
                      const Record& header, const TicketMasters& m, const TicketContext& ctx) {
    const HeaderLayout& h = src.header;
    auto amount = [&](const Decimal& v) { return printing::printedAmount(v, widthOf(style.wideAmounts)); };
    // Padding to 10 keeps the substr calls below within the text, as substr throws when it starts
    // past the end. "0100001234" gives 01, 00001234, 01-00001234 and the last digits 34.
    const std::string ref = padRight(ctx.referencia07, 10);

    t.set(1, ctx.usuario.text(layout::USUARIOS::NOMBRE));
    // Order layouts have a null `fecha`, so the pointer is tested before use and orders show the
    // system date.
    t.set(2, showDate(h.fecha ? std::string(header.text(*h.fecha)) : ctx.fechaSistema));
    t.set(3, ctx.empresa.text(E::CODIGO));
    t.set(4, ctx.empresa.text(E::NOMBRE));
    t.set(5, header.text(*h.mesa));
    t.set(6, m.mesa.text(M::DESCRIPCION));
    t.set(7, header.text(*h.mesonero));
    t.set(8, m.mesonero.text(W::NOMBRE));
    if (style.documentFields) {
        t.set(9, ref.substr(0, 2));
        t.set(10, ref.substr(2, 8));
        t.set(11, ref.substr(0, 2) + "-" + ref.substr(2, 8));
        if (src.invoice) t.set(44, ref.substr(8, 2));
        // An invoice gets the same two digits in 44 and 49; an order gets them in 49 alone, and
        // only if the style allows it.
        if (src.invoice || style.orderDocumentDigits) t.set(49, ref.substr(8, 2));
    }
    if (style.removal) t.set(12, ctx.usuarioQueAutoriza);
    if (style.reason) t.set(21, ctx.motivo.find_first_not_of(' ') == std::string::npos ? "" : ctx.motivo);
    if (style.referenceTotal) t.set(23, printing::printedAmount(referenceTotal(h, header, ctx.empresa)));
    const Decimal service = header.num(*h.porcentajeServicio);
    t.set(30, style.serviceAsWhole ? printing::printedWhole(service) : printing::printedAmount(service.withScale(2)));
    t.set(31, amount(amountOf(header, h.subtotal)));
    t.set(32, amount(amountOf(header, h.montoPorcentaje)));
    t.set(33, amount(amountOf(header, h.total)));
    t.set(34, "");
    t.set(35, showTime(ctx.hora));
    t.set(36, ctx.empresa.text(E::NOMBRE));
    t.set(38, ctx.empresa.text(E::DIRECCION));
    t.set(41, ctx.empresa.text(E::DIRECCION_2));
    t.set(42, ctx.empresa.text(E::RIF));
    t.set(43, amount(amountOf(header, h.montoIva)));
    // Subtotal plus VAT only: the service charge of field 32 is not in this sum.
    t.set(45, amount(amountOf(header, h.subtotal) + amountOf(header, h.montoIva)));
    t.set(46, amount(amountOf(header, h.montoExento)));

    if (m.clienteFound) {
        const Record& c = m.cliente;
        t.set(50, c.text(CL::RIF));
        t.set(51, c.text(CL::NOMBRE));
        t.set(54, slice(c, kCedula));
        if (style.removal) {
            t.set(56, slice(c, kDireccion).substr(0, 40));
            t.set(57, slice(c, kDireccion).substr(40, 40));
        } else {
            t.set(56, slice(c, kDireccion));
        }
        t.set(59, slice(c, kTelefono));
        t.set(60, slice(c, kDatoAdicional1));
        t.set(62, slice(c, kDatoAdicional2));
    }
}

// `numero8` must hold all eight digits, since substr throws if it starts past the end: "00012345"
// puts 45 in field 48 and 2345 in field 95.
void fillNumberFields(printing::FieldTable& t, std::string_view numero8, bool lastFourDigits) {
    t.set(48, numero8.substr(6, 2));
    if (lastFourDigits) t.set(95, numero8.substr(4, 4));
}

void fillItemFields(printing::FieldTable& t, int item, const LineLayout& l, const Record& line,
                    std::string_view quantity, bool wideAmounts) {
    auto amount = [&](const Decimal& v) { return printing::printedAmount(v, widthOf(wideAmounts)); };
    char number[8];
    // The remainder keeps the printed number to three digits, so item 1000 shows 000; the place in
    // the table still follows the full `item`.
    std::snprintf(number, sizeof number, "%03d", item % 1000);
    t.setItem(item, 1, number);
    t.setItem(item, 2, line.text(*l.producto));
    t.setItem(item, 3, line.text(*l.descripcion));
    t.setItem(item, 4, quantity);
    t.setItem(item, 5, amount(line.num(*l.precio)));
    t.setItem(item, 6, amount(line.num(*l.subtotal)));
    t.setItem(item, 7, amount(line.num(*l.precioIva)));
    // Cut, not rounded: 3.33 x 1.50 = 4.995 prints as 4.99.
    t.setItem(item, 8, amount((line.num(*l.precioIva) * line.num(*l.cantidad)).truncated(2)));
    t.setItem(item, 9, amount(line.num(*l.tasaIva)));
}

// Two cash box records are read: cajaPropia decides whether the quantity is blank, caja only how
// it is written. The group rule applies whatever `comment` says.
std::string editItemQuantity(const LineLayout& l, const Record& line, const TicketContext& ctx, bool comment) {
    const bool groupBlank = ctx.cajaPropia.sw(C::OPCION_COMANDA_178) == 0 && line.sw(*l.marcaGrupo) == 1;
    const bool commentBlank = comment && ctx.cajaPropia.sw(C::OPCION_COMANDA_292) != 1;
    if (groupBlank || commentBlank) return {};
    return editTicketQuantity(line.num(*l.cantidad), ctx.caja.sw(C::OPCION_COMANDA_229) != 0);
}

} // namespace ludramek::kitchen
