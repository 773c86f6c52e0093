// The records a kitchen ticket is made from, seen the same way whether the
// ticket comes from a table's open order (PEDIDOS-T and its lines PEDIDOS-R)
// or from an invoice (FACTURAS-T and FACTURAS-R): one table of fields per
// source, so the scans, the field builders and the marking never ask which
// file they read.
//
// Printer slots: every line carries four pairs of a printed flag (one digit,
// 1 = sent) and a kitchen printer (three digits, 000 = none). A line is
// pending in slot s when its kitchen switch IMPRIME-COMANDA is 1 and its
// slot-s flag is not 1.
#pragma once
#include "data/record.h"
#include "data/record_read.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek::kitchen {

inline constexpr int kSlots = 4;
inline constexpr int kLastKitchenPrinter = 20;  // printers 01 to 20 get tickets
inline constexpr int kCountedPrinters = 40;     // lines of printers up to 40 are counted (and reported)

struct HeaderLayout {
    const FileDef* def;
    const Field* key;  // the header's primary key: PEDIDOS-T.MESA, FACTURAS-T.DOCUMENTO
    const Field* estado;
    const Field* mesa;
    const Field* mesonero;
    const Field* subtotal;
    const Field* montoPorcentaje;
    const Field* montoIva;
    const Field* total;
    const Field* montoExento;
    const Field* porcentajeServicio;
    const Field* rifCliente;
    const Field* numeroPedido;
    const Field* factorCambio1;
    const Field* fecha;  // nullptr on an order: its ticket shows today's date
};

struct LineLayout {
    const FileDef* def;
    const Field* owner;     // PEDIDOS-R.MESA, FACTURAS-R.DOCUMENTO
    const Field* sequence;  // the key's second part: HORA-RENGLON, RENGLON
    const Field* renglon;   // the line number shown: RENGLON, RENGLON-2
    const Field* producto;
    const Field* descripcion;
    const Field* cantidad;
    const Field* precio;
    const Field* subtotal;
    const Field* tasaIva;
    const Field* precioIva;
    const Field* imprimeComanda;
    const Field* marcaGrupo;
    std::array<const Field*, kSlots> impresa;    // COMANDA-n-IMPRESA
    std::array<const Field*, kSlots> impresora;  // IMPRESORA-n
};

struct TicketSource {
    const HeaderLayout& header;
    const LineLayout& lines;
    bool invoice;
};

extern const TicketSource kOrderSource;    // any TIPO-FACTURA but 3
extern const TicketSource kInvoiceSource;  // TIPO-FACTURA 3

const TicketSource& sourceFor(std::string_view tipoFactura);

// Slot `slot` (1..4) of a line.
int slotPrinter(const LineLayout& l, const Record& line, int slot);
bool slotSent(const LineLayout& l, const Record& line, int slot);
bool pendingInSlot(const LineLayout& l, const Record& line, int slot);

// The pending lines of one slot per printer: entry p (1..40) counts the
// lines whose slot printer is p. Printers above 40 are counted in `beyond`.
struct SlotCounts {
    std::array<int, kCountedPrinters + 1> perPrinter{};
    int beyond = 0;
    // The printers 21 and up that have pending lines (they never get a ticket).
    std::vector<int> outOfRange() const;
};

// Walks the lines of `owner` (a table code or a document number) in key
// order; `each` returns false to stop.
ReadResult forEachLine(Store& store, const LineLayout& l, std::string_view owner, const RecordVisitor& each);

// Whether a count takes in the lines already sent in its slot (their kitchen
// switch still decides).
enum class SentLines { Skipped, Counted };

// The pending lines of each of `slots` (out[i] slot slots[i]'s), counted
// in one walk of the owner's lines.
ReadResult countPending(Store& store, const TicketSource& src, std::string_view owner, const std::vector<int>& slots,
                        std::vector<SlotCounts>& out, SentLines sent = SentLines::Skipped);

// The pending lines of `slot` whose slot printer is `printer`, in key order,
// at most `most` of them.
ReadResult pendingLines(Store& store, const TicketSource& src, std::string_view owner, int slot, int printer,
                        int most, std::vector<Record>& out);

} // namespace ludramek::kitchen
