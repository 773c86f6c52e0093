// The order and payment screens' hold on a table (sales/table_lock.h): the
// refusal or the lock file's message shown (stop icon).
#pragma once
#include "sales/table_lock.h"
#include <string_view>

namespace ludramek {

class Runtime;

// Takes (or keeps) the hold on `table`; the caller closes the screen on
// anything but Held.
LockOutcome takeTableLock(Runtime& rt, std::string_view table, TableHold& hold, std::string& status);

// True while the screen's hold on `table` through `lock` still stands
// (tableLockStands); else says "Mesa bloqueada por otra estación!" (stop
// icon), and the step that asked writes nothing and closes its screen, as
// it does when its table is refused at its opening.
bool tableStillHeld(Runtime& rt, std::string_view table, RecordFile* lock);

// Lets the table go (TableHold::release).
void releaseTableLock(TableHold& hold);

} // namespace ludramek
