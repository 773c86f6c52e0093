// The numbered fields of a kitchen or voided-line ticket (the field table the
// kitchen templates print from), and the look-ups of the ticket's table,
// waiter and customer.
//
// Header fields 001 to 099 (those a ticket does not fill stay blank: the
// table is cleared for every ticket):
//   001 user  002 date  003/004 company code and name  005/006 table code and
//   name  007/008 waiter code and name  009/010/011 document reference (cash
//   box, number, both joined by "-")  012 authorizer of a removal  021 reason
//   of a removal  023 total in the reference currency  030 service percent
//   031 subtotal  032 service charge  033 total  034 blank  035 time
//   036/038/041/042 company name, address, address 2, fiscal id  043 VAT
//   044 last two digits of an invoice's number  045 subtotal + VAT  046 exempt
//   048 last two digits of the ticket number  049 as 044, on order tickets
//   too unless the form's style says invoices only
//   050-062 customer  080 printer name  095 last four digits of the number.
// Item n (from 1) fills 100 + 10 (n - 1) + k: 1 its number on the ticket,
// 2 product, 3 description, 4 quantity, 5 price, 6 subtotal, 7 price with
// VAT, 8 price with VAT x quantity (cut to cents), 9 VAT rate.
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include "printing/kitchen/ticket_records.h"
#include "printing/templates/field_table.h"

#include <string>
#include <string_view>

namespace ludramek::kitchen {

// What a ticket form prints beyond the common fields.
struct FieldStyle {
    bool wideAmounts = false;       // amounts of eleven whole digits (18 characters)
    bool serviceAsWhole = false;    // 030 as a whole number instead of an amount
    bool documentFields = true;     // 009-011, 044 (invoices), 049
    bool orderDocumentDigits = true;  // 049 on order tickets too (else invoices only, as 044)
    bool referenceTotal = false;    // 023
    bool printerName = false;       // 080
    bool removal = false;           // 012, and the customer's address split in 056/057
    bool reason = false;            // 021
};

// What every ticket of one run reads besides its own records.
struct TicketContext {
    const Record& empresa;   // REG-EMP-PAR
    const Record& usuario;   // REG-USR-PAR
    const Record& cajaPropia;  // REG-07-PAR: the workstation's switches
    const Record& caja;      // CAJAS of CAJA-LECTURA: sizes, copies, quantity form
    std::string referencia07;
    std::string fechaSistema;  // YYYYMMDD
    std::string hora;          // HHMMSSCC when the ticket is built
    std::string usuarioQueAutoriza;
    std::string motivo;        // reason of a removal (120)
};

// "???.." followed by blanks: the name of a table, waiter or customer that is
// missing or deactivated.
inline constexpr std::string_view kUnknownName = "???..";

// The table, waiter and customer of a ticket's header. A record not found
// (or deactivated) is blank but for its name "???..": nothing of a record
// read for an earlier ticket can show.
struct TicketMasters {
    Record mesa;
    bool mesaFound = false;
    Record mesonero;
    bool mesoneroFound = false;  // found and active
    Record cliente;
    bool clienteFound = false;

    // Kitchen tickets are not printed for this table or waiter: a table whose
    // IMPRIME-COMANDA is not 1 (a table record not found does not stop them),
    // a found, active waiter whose IMPRIME-COMANDA is not 1.
    bool stopsTickets() const;
};

// Reads the three records of `header`; a failed read comes back (the caller
// tells the user and ends the run).
ReadResult readMasters(Store& store, const HeaderLayout& h, const Record& header, TicketMasters& out);

void fillHeaderFields(printing::FieldTable& t, const FieldStyle& style, const TicketSource& src,
                      const Record& header, const TicketMasters& m, const TicketContext& ctx);

// The printer's name (080) and the ticket number's digits (048, and 095 when
// asked for).
void fillNumberFields(printing::FieldTable& t, std::string_view numero8, bool lastFourDigits);

// Item `item` from `line`. `quantity` is what field 4 shows (editItemQuantity).
void fillItemFields(printing::FieldTable& t, int item, const LineLayout& l, const Record& line,
                    std::string_view quantity, bool wideAmounts);

// Field 4 of a line: the cash box's quantity form (CAJAS.OPCION-COMANDA-229 of
// CAJA-LECTURA), blank for a line of a group of class 1 when the
// workstation's CAJAS.OPCION-COMANDA-178 is 0, and for a comment line when
// `comment` and its CAJAS.OPCION-COMANDA-292 is not 1.
std::string editItemQuantity(const LineLayout& l, const Record& line, const TicketContext& ctx, bool comment);

} // namespace ludramek::kitchen
