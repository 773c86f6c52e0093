// The data steps of a Z close, in one unit of work: the box's settled
// documents and their lines copied to history and deleted, the counters
// advanced, the close record written, the expenses moved to GASTOS-H, the
// receivable payments stamped with the close number, the cash count and
// (when the workstation's switch says so) the audit records deleted. Either
// all of it lands or nothing does, also when the process is killed.
//
// How to call it: after the user has answered the last question, with the
// records the box's values were computed from (CloseValues::movable) and
// the close number the report printed. Nothing here asks anything.
//
// It moves only the listed records that are still as they were read: a
// document, expense, payment or audit record changed or removed since waits
// for the next close, untouched. History, close and expense-history
// records are written as new records; one already there stops the close.
// The counters record is read and held inside the unit and must still hold
// the close number that was taken; a record held by another workstation
// ("99"), a counter that moved or any failed write rolls everything back
// and comes back as a message.
#pragma once
#include "sales/close_values.h"

#include <string>

namespace ludramek {

class Store;

struct ZCloseRequest {
    std::string caja;            // "01".."09"
    std::string numeroCierre;    // 8 digits, the counter's value when the number was taken
    std::string fechaCierre;     // YYYYMMDD the run started
    std::string fechaSistema;    // YYYYMMDD, dates the expense history
    std::string horaCierre;      // HHMMSScc, the close record's time
    std::string usuario;         // the user's name, 30 characters
    bool sinHistorico = false;          // copy nothing to history (the documents are deleted all the same)
    bool fechaPrimerDocumento = false;  // history headers dated with the close's first document
    bool reiniciaConsecutivos = false;  // every box's close counter restarts
    bool reiniciaComandas = false;      // the kitchen-ticket counters of printers 1 to 20 restart at 1
    bool borraAuditorias = false;       // the box's audit records are deleted
    const MovableRecords* movable = nullptr;
};

struct ZCloseResult {
    bool done = false;
    std::string message;         // why nothing was changed, when !done
    int documentsMoved = 0;
    int documentsLeft = 0;       // listed documents changed meanwhile
};

// The number that follows `number` on a close counter: never 00000000.
long long nextCloseNumber(long long number);
// The close number a counter value gives (a counter of 0 gives 00000001).
long long closeNumberOf(long long counter);

ZCloseResult runZClose(Store& store, const ZCloseRequest& request);

} // namespace ludramek
