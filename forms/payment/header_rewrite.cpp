/*
 * Replaces a stored header only if it still equals, byte for byte, what the screen loaded. Every
 * return before the commit leaves the unit of work uncommitted, including one caused by a message
 * from the caller's further writes.
 */
#include "forms/payment/header_rewrite.h"
#include "data/record_read.h"
#include "data/store.h"

namespace ludramek {

std::string rewriteLoadedHeader(Store& store, const std::string& loaded, const Record& updated,
                                const std::string& rewriteProblem, const MoreWrites& more, const std::string& ownPart) {
    auto [work, failure] = beginWork(store, {.ownPart = ownPart});
    if (!work) return failure;
    std::unique_ptr<RecordFile> file = store.connect(updated.def());
    file->open(OpenMode::InputOutput);
    Record fresh(updated.def());
    // Copying the new header supplies the key for the read, which then replaces the contents with
    // the stored ones.
    fresh.assign(updated.bytes());
    const ReadResult read = readRecord(*file, fresh);
    if (read.outcome == ReadOutcome::Locked) return kHeaderHeld;
    if (read.failed()) return failedReadMessage(read, ownPart);
    // A header that has been deleted counts as changed too.
    if (!read.found() || fresh.bytes() != loaded) return kHeaderChanged;
    file->rewrite(updated);
    if (!file->ok()) return failureMessage(*file, rewriteProblem, ownPart);
    if (more) {
        const std::string problem = more();
        if (!problem.empty()) return problem;
    }
    file->close();
    if (!work->commit()) return failureMessage(*work, rewriteProblem, ownPart);
    return "";
}

} // namespace ludramek
