#include "forms/common/read_problem.h"
#include "app/runtime.h"
#include "app/session.h"

namespace ludramek {

bool readFailed(Runtime& rt, const ReadResult& r, const std::string& undone) {
    if (!r.failed()) return false;
    rt.message(failedReadMessage(r, nothingKept(undone)), "Ludramek", MsgIcon::Stop);
    return true;
}

KeptWork::KeptWork(Runtime& rt, std::string kept) : slot_(rt.session().workKept), before_(slot_) {
    if (kept.empty()) return;
    slot_ = before_.empty() ? std::move(kept) : before_ + " " + kept;
}

KeptWork::~KeptWork() { slot_ = std::move(before_); }

} // namespace ludramek
