// The order and payment screens' hold on the table in MESA-LECTURA
// (sales/table_lock.h): the refusal or the lock file's message shown (stop
// icon), and Session::tableLockHeld naming the table while it is held.
#pragma once
#include "sales/table_lock.h"

namespace ludramek {

class Runtime;

// Takes (or keeps) the hold; the caller closes the screen on anything but Held.
LockOutcome takeTableLock(Runtime& rt, std::unique_ptr<RecordFile>& lock, std::string& status);

// Closes the connection, which releases the hold.
void releaseTableLock(Runtime& rt, std::unique_ptr<RecordFile>& lock);

} // namespace ludramek
