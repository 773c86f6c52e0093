// GENERARFACTURA: turns an existing sales document into an invoice of this workstation's fiscal cash box (CAJAS.SERIE of
// REG-07-PAR), then prints it on that cash box's printer.
//
// The copy is the source header byte for byte under the new number
// (FACTURAS-T.DOCUMENTO and DOCUMENTO-2), with the source's number in
// DOCUMENTO-ORIGEN, and the source's lines under the new number. The source
// is checked and read before a number is taken; taking the counter, writing
// the header and writing the lines are one unit of work, so a failure at any
// step writes nothing, takes no number and prints nothing. The lines are
// read into memory: no work file is shared between workstations. A fiscal
// series outside 01 to 09, or the workstation's own cash box, is refused.
//
// The new cash box's printer is read before the copy (one that cannot be
// read ends the step with nothing written). After the copy: the customer's
// data asked for when that cash box wants them and the invoice has none, the
// Bixolon status checked, and the model's printing form called
// (fiscal_models.h) for the new number, which becomes the run's
// REFERENCIA-07; a store fault met by them says the invoice was kept.
#pragma once
#include "app/calls/fiscal.h"
#include "app/calls/table_in_use.h"
#include "app/form.h"
#include "app/form_events.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "forms/common/printer_lookup.h"
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;
class Store;
struct Session;

struct GeneratedInvoice {
    std::string documento;   // the new number; "" when nothing was written
    std::string message;     // why not
    MsgIcon icon = MsgIcon::Exclamation;
    Record header{layout::FACTURAS_T::def};   // the header written
    bool ok() const { return !documento.empty(); }
};

// The records of a generation: the counter, the header and the lines, all
// or nothing. The source document is read from `sourceHeader` and
// `sourceLines` (the history's files for a closed document; its close
// number is not copied). A store fault is told by its cause, "No se cambió
// nada." and "No se generó la factura."; shown while the step that asked for
// it has kept work (a payment), those words take the place of the first.
GeneratedInvoice generateInvoiceRecords(Store& store, const Session& session, std::string_view source,
                                        const FileDef& sourceHeader = layout::FACTURAS_T::def,
                                        const FileDef& sourceLines = layout::FACTURAS_R::def);

// GENERARFACTURA of `document`: the printer, the records, then the
// customer, the status check and the printing form, for `table` (its
// MESAS.NO-IMPRIME-DOCUMENTO); true once the invoice was written. A cash box
// or printer of the new invoice that cannot be read stops it before the
// records (the failure was shown). `moved` (the generation form's answer;
// nullptr: none) takes the new invoice once it is written and whether its
// cash box asks for the customer's data once its printer is known, before
// the screens that follow open.
bool generarFactura(Runtime& rt, std::string_view document, const TableInUse& table,
                    GenerateInvoiceCall::Answer* moved = nullptr,
                    const FileDef& sourceHeader = layout::FACTURAS_T::def,
                    const FileDef& sourceLines = layout::FACTURAS_R::def);

} // namespace ludramek
