#include "forms/common/read_problem.h"
#include "app/runtime.h"
#include "app/session.h"

namespace ludramek {

bool readFailed(Runtime& rt, const ReadResult& r) {
    if (!r.failed()) return false;
    const std::string& kept = rt.session().workKept;
    rt.message(kept.empty() ? r.problem() : failedReadMessage(r, kept), "Ludramek", MsgIcon::Stop);
    return true;
}

bool readFailed(Runtime& rt, const ReadResult& r, const std::string& kept) {
    if (!r.failed()) return false;
    const std::string& work = rt.session().workKept;
    const std::string words = work.empty() || kept.empty() ? work + kept
                              : kept == kNothingChanged    ? work
                                                           : work + " " + kept;
    rt.message(failedReadMessage(r, words), "Ludramek", MsgIcon::Stop);
    return true;
}

std::string keptInstead(Runtime& rt, std::string message) {
    const std::string& kept = rt.session().workKept;
    if (kept.empty() || !message.ends_with(std::string(" ") + kNothingChanged)) return message;
    return toldWithKept(message, kept);
}

KeptWork::KeptWork(Runtime& rt, std::string kept) : slot_(rt.session().workKept), before_(slot_) {
    slot_ = before_.empty() ? std::move(kept) : before_ + " " + kept;
}

KeptWork::~KeptWork() { slot_ = std::move(before_); }

} // namespace ludramek
