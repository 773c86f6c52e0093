#include "forms/common/read_problem.h"
#include "app/runtime.h"

namespace ludramek {

bool readFailed(Runtime& rt, const ReadResult& r) {
    if (!r.failed()) return false;
    rt.message(r.problem(), "Ludramek", MsgIcon::Stop);
    return true;
}

bool readFailed(Runtime& rt, const ReadResult& r, const std::string& kept) {
    if (!r.failed()) return false;
    rt.message(failedReadMessage(r, kept), "Ludramek", MsgIcon::Stop);
    return true;
}

} // namespace ludramek
