// MOSTRARPEDIDO: lists the order of MESA-LECTURA on the order screen and
// totals it. One pass renumbers the lines 1, 2, 3 ... in line-number order,
// reprices them when the company asks for it (each line at its own price
// level), sums them, computes the service charge, the VAT (each rate on its
// own base) and the total, and writes the order header; the first pass over
// an order creates its header with the next order number. The line rewrites,
// the counter and the header land together as one unit of work. The lines
// are walked whole (a line another workstation holds is waited for, then
// named in use) before anything is written: a pass that cannot read every
// line, or whose write fails, writes nothing, says why and leaves the screen
// as it was.
//
// Afterwards st.header holds the header as written, and st.entry the count of
// listed lines (CONTADOR-RENGLONES), the last line (ULTIMO-RENGLON) and the
// last line of group class 0 (RENGLON-REPETIBLE). The screen's controls it
// fills, when the screen has them: ListViewPedido, lblSubtotal, lblIva,
// lblPorcentaje, lblTotal, lblVR and the caption of btnIva.
#pragma once
#include "data/decimal.h"
#include <string>
#include <vector>

namespace ludramek {

class Runtime;
class Form;
struct OrderScreenState;

void mostrarPedido(Runtime& rt, Form& screen, OrderScreenState& st);
// The same pass inside a unit of work the caller opened and commits (the
// line entry's, the invoice's): it shows no message and returns why it
// wrote nothing ("" when it wrote); the caller then rolls its unit back
// and says so.
std::string mostrarPedidoInUnit(Runtime& rt, Form& screen, OrderScreenState& st);

// The amount of the pass that lblVR shows, when a reference switch is set.
struct OrderListing {
    struct Row {
        int renglon = 0;
        bool onlyNumber = false;   // a combo component listed without quantity
        Decimal cantidad, subtotal;
        std::string descripcion;   // as stored (Windows-1252)
        int nivel = 0;
    };
    std::vector<Row> rows;
    bool referenceShown = false;
    Decimal reference;
};

struct OrderEntry;
class Record;

// The same pass over the order of any table (`table`, 20 characters) with
// that table's MESAS record, off the order screen (the two-order screens and
// the order moves): it runs inside the caller's unit of work and shows no
// message; it returns the messages of what failed (the caller rolls back).
// `header` is the header area: an existing header is read into it and keeps
// its waiter; a new one takes its customer from the area and the waiter
// MESONERO-LECTURA; an order without lines gets no header. `entry` receives
// the line count.
std::vector<std::string> recomputeOrder(Runtime& rt, const std::string& table, const Record& mesa, Record& header,
                                        OrderEntry& entry, OrderListing& listing);

// The caption btnIva shows for a rate: the number without trailing zeros
// ("16", "8", "12,5").
std::string rateCaption(const Decimal& rate);

} // namespace ludramek
