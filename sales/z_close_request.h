// What a close decides before it moves anything: whether the chosen box may
// be closed now, the number its close takes from the counters record, and the
// Z close's switches as the cash-box records hold them. The screen says why
// and asks; these only decide.
#pragma once
#include "data/record.h"
#include "sales/close_values.h"
#include "sales/z_close.h"

#include <string>

namespace ludramek {

enum class CloseRefusal {
    None,
    NothingToClose,     // no box chosen, or its figures total zero
    PendingDocuments,   // a Z close over open tables or unpaid documents
};

// Why box `values` may not be closed now, the first reason found. Open
// tables and unpaid documents stop only a Z close, and not where the
// workstation's box (REG-07-PAR) closes with them pending.
CloseRefusal closeRefusal(const CloseValues& values, bool zClose, const Record& workstationBox);

// The close number box `box` (1..9) takes from the counters record, as the
// report prints it: 8 digits.
std::string closeNumberFor(const Record& counters, int box);

// Sets the switches of `request`: the workstation's box says whether history
// is kept and how it is dated, whether every close counter restarts and
// whether the audit records go; the box being closed whether the
// kitchen-ticket counters restart.
void setZCloseSwitches(ZCloseRequest& request, const Record& workstationBox, const Record& closedBox);

} // namespace ludramek
