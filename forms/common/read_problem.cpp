/*
 * Turns a failed read into one message box and a true result, so the caller can simply return.
 */
#include "forms/common/read_problem.h"
#include "app/runtime.h"

namespace ludramek {

bool readFailed(Runtime& rt, const ReadResult& r, const std::string& undone) {
    if (!r.failed()) return false;
    rt.message(failedReadMessage(r, nothingKept(undone)), "Ludramek", MsgIcon::Stop);
    return true;
}

} // namespace ludramek
