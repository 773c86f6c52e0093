// The read-back of the printer's numbers: after an invoice was sent to a
// fiscal printer of the Bixolon, PP9 or DT 230 family, and when this
// workstation's cash box asks for it (CAJAS.LEE-ESTADO-FISCAL 1), the
// interface program is asked for its status (DELS1.BAT, "BIXOLON.EXE
// UploadStatusCmd(S1) > x.lst", BUSCARS1.BAT) and the first line of
// C:\IntTFHKA\Status.txt gives the invoice its fiscal number, counter and
// serial (FACTURAS-T.NUMERO-FISCAL, CONTADOR-FISCAL, SERIAL-FISCAL; the
// reserve becomes blanks).
//
// The invoice is read again under its record lock and rewritten at once, in
// the file it was printed from (FACTURAS-T, or HISTORICO-T for a document of
// the history). A
// credit note keeps the numbers of the invoice it annuls: nothing is stored.
// A status file that is missing, unreadable, empty or not a regular file,
// or whose first line does not hold the numbers, stores nothing (the invoice
// keeps what it had) and says so; an invoice held by another workstation or
// gone is left as it is, also with a message.
#pragma once
#include "data/record.h"
#include <string_view>

namespace ludramek {

class Runtime;

enum class ReadBack {
    Stored,       // the numbers are in the invoice
    CreditNote,   // nothing to store
    NoAnswer,     // no status line with the numbers: the invoice keeps its own
    NoDocument,   // the invoice is not there
    NotStored,    // held elsewhere or the rewrite failed
};

// `headers`: the file of the document's header (FACTURAS-T or HISTORICO-T).
ReadBack readBackFiscalNumbers(Runtime& rt, std::string_view referencia, bool creditNote, const FileDef& headers);

} // namespace ludramek
