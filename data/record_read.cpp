/*
 * Turns the status of record files into a ReadResult, walks their records in key order, and words
 * failures as Spanish messages. Reads and walks given a Store get a connection of their own
 * through connectAndRun and pass it to the overloads that take a RecordFile, where the reading is
 * done; the walks also take a read snapshot first. readResultOf describes a file's latest
 * operation, so it has to run before the next one on that file. The store fault messages work in
 * both directions: storeFaultMessage builds them from faultWords, and storeFaultTold and
 * storeFaultOwnWords find the same words again in the text.
 */
#include "data/record_read.h"
#include "data/record_locks.h"

#include <set>
#include <stdexcept>
#include <thread>

namespace ludramek {

namespace {

ReadOutcome outcomeOf(const std::string& status) {
    // Every status that begins with 0 counts as success, not just fs_status::OK. An empty status
    // matches nothing here and ends as Failed.
    if (status[0] == '0') return ReadOutcome::Found;
    if (status == fs_status::END_OF_FILE || status == fs_status::NOT_FOUND) return ReadOutcome::NotFound;
    if (status == fs_status::FILE_MISSING) return ReadOutcome::FileMissing;
    if (status == fs_status::PERMANENT_ERROR) return ReadOutcome::Damaged;
    if (status == fs_status::LOCKED) return ReadOutcome::Locked;
    return ReadOutcome::Failed;
}

// A failed open comes back as the result and `run` is not called. The result is built before
// close(), so it tells of the read and not of the closing.
ReadResult connectAndRun(Store& store, const FileDef& def, const std::function<ReadResult(RecordFile&)>& run) {
    auto file = store.connect(def);
    file->open(OpenMode::Input);
    if (!file->ok()) return readResultOf(*file);
    ReadResult result = run(*file);
    file->close();
    return result;
}

} // namespace

// storeFaultTold recognises a fault by these words, so each fault needs words of its own, and
// changed words no longer match a message composed with the earlier ones. Damaged leaves the
// switch for the final return.
std::string faultWords(StoreFault fault) {
    switch (fault) {
    case StoreFault::Damaged: break;
    case StoreFault::NoServer: return "sin conexión con el servidor de datos";
    case StoreFault::ServerError: return "error del servidor de datos";
    case StoreFault::NoPermission: return "el servidor de datos no le da permiso";
    case StoreFault::DiskFull: return "el disco está lleno";
    case StoreFault::ReadOnly: return "la carpeta de datos es de solo lectura";
    case StoreFault::LocksFile:
        return std::string("no se puede abrir el archivo de bloqueos de registros (") + kRecordLocksFile + ")";
    case StoreFault::Busy: return "la carpeta de datos sigue ocupada por otra estación";
    case StoreFault::HoldLost: return "el registro retenido pasó a otra estación";
    case StoreFault::Duplicate: return "registro duplicado";
    }
    return "archivo dañado";
}

namespace {
// The stand of a store whose holds cannot lapse: never lost.
struct StandingHold : HoldStand {
    bool lost() const override { return false; }
};
} // namespace

std::unique_ptr<HoldStand> Store::standOn(RecordFile&, const Record&, std::string) {
    return std::make_unique<StandingHold>();
}

// A store that knows no more than its own name can vouch only for itself: another station's mark
// is Absent. With no workstation name even an empty mark is Absent, and the fault pointer is left
// untouched.
Store::Presence Store::presenceOf(std::string_view mark, StoreFault*) {
    const std::string own = workstation();
    return !own.empty() && mark == own ? Presence::Present : Presence::Absent;
}

// Only the outcome changes: the status still tells that the file was missing.
ReadResult ReadResult::missingAsEmpty() const {
    ReadResult r = *this;
    if (r.outcome == ReadOutcome::FileMissing) r.outcome = ReadOutcome::NotFound;
    return r;
}

// Empty for Found and NotFound, since a record that is not there is no problem. Only Failed shows
// the raw status, having no words of its own.
std::string ReadResult::problem() const {
    switch (outcome) {
    case ReadOutcome::Found:
    case ReadOutcome::NotFound: return "";
    case ReadOutcome::FileMissing: return "Problemas al abrir " + fileName + "!";
    case ReadOutcome::Damaged:
        return "Problemas al leer " + fileName + ": " + (reason.empty() ? std::string("archivo dañado") : reason);
    case ReadOutcome::Locked: return "Problemas al leer " + fileName + ": registro en uso en otra estación";
    case ReadOutcome::Failed: break;
    }
    return "Problemas al leer " + fileName + ": estado " + status;
}

// Once a failure is kept, later results neither replace nor clear it, and the answer stays false
// even for a good one. A caller can therefore stop at the first false.
bool FirstFailure::keep(const ReadResult& r) {
    if (r.failed() && !failed()) result = r;
    return !failed();
}

ReadResult readResultOf(const RecordFile& file) {
    const ReadOutcome outcome = outcomeOf(file.status());
    const bool damaged = outcome == ReadOutcome::Damaged;
    // Outside a Damaged outcome the fault field is filled with StoreFault::Damaged, so it means
    // something only together with the outcome.
    return {outcome, damaged ? file.faultSubject() : file.def().name, file.status(),
            damaged ? file.failureReason() : "", damaged ? file.fault() : StoreFault::Damaged};
}

std::string storeFaultMessage(const std::string& subject, StoreFault fault, const std::string& ownPart) {
    return "Problemas con " + subject + ": " + faultWords(fault) + "!" + (ownPart.empty() ? "" : " " + ownPart);
}

// The opening words must stand at the very start, while the cause may stand anywhere after them.
// The colon and the exclamation mark are part of the search, so the punctuation of
// storeFaultMessage matters as much as its words.
std::optional<StoreFault> storeFaultTold(const std::string& message) {
    if (message.rfind("Problemas con ", 0) != 0) return std::nullopt;
    for (StoreFault f : kStoreFaults)
        if (message.find(": " + faultWords(f) + "!") != std::string::npos) return f;
    return std::nullopt;
}

std::string storeFaultOwnWords(const std::string& message) {
    const std::optional<StoreFault> fault = storeFaultTold(message);
    if (!fault) return "";
    const std::string cause = ": " + faultWords(*fault) + "!";
    std::string_view rest = std::string_view(message).substr(message.find(cause) + cause.size());
    // Each piece goes only if it comes next, in this order: after the cause, " " + kNothingChanged
    // + " Reintente" leaves "Reintente", and so does a plain " Reintente".
    for (std::string_view word : {std::string_view(" "), std::string_view(kNothingChanged), std::string_view(" ")})
        if (rest.substr(0, word.size()) == word) rest.remove_prefix(word.size());
    return std::string(rest);
}

std::string failureMessage(const ReadResult& r, const std::string& otherwise, const std::string& ownPart) {
    // A lost hold is asked about first because its reason is already the whole message: neither
    // `otherwise` nor `ownPart` is added to it.
    if (r.lostHold()) return r.reason;
    return r.storeFault() ? storeFaultMessage(r.fileName, r.fault, ownPart) : otherwise;
}

std::string failedReadMessage(const ReadResult& r, const std::string& ownPart) {
    return failureMessage(r, r.problem(), ownPart);
}

std::string failureMessage(const RecordFile& file, const std::string& otherwise, const std::string& ownPart) {
    return failureMessage(readResultOf(file), otherwise, ownPart);
}

std::string failureMessage(const UnitOfWork& work, const std::string& otherwise, const std::string& ownPart) {
    if (work.fault() == StoreFault::HoldLost) return work.failureReason();
    // Here Damaged means that the store has no cause of its own to tell, so the caller's text
    // stands as it is, without `ownPart`.
    if (work.fault() == StoreFault::Damaged) return otherwise;
    const std::string subject = work.faultSubject();
    return storeFaultMessage(subject.empty() ? kTheDatabase : subject, work.fault(), ownPart);
}

std::string failureMessage(const StoreFailure& failure, const std::string& ownPart) {
    if (failure.fault != StoreFault::Damaged) return storeFaultMessage(kTheDatabase, failure.fault, ownPart);
    // Unlike the overloads with an `otherwise` text, this one still adds `ownPart` when the fault
    // is Damaged.
    return failure.what() + (ownPart.empty() ? std::string() : " " + ownPart);
}

std::string nothingKept(const std::string& undone) {
    return undone.empty() ? std::string(kNothingChanged) : kNothingChanged + (" " + undone);
}

// Puts `kept` in place of the first sentence saying that nothing changed, and leaves the text on
// both sides as it was. With an empty `kept`, or without that sentence, the message comes back
// whole.
std::string toldWithKept(const std::string& message, const std::string& kept) {
    const std::string nothing = std::string(" ") + kNothingChanged;
    const size_t at = message.find(nothing);
    if (kept.empty() || at == std::string::npos) return message;
    return message.substr(0, at) + " " + kept + message.substr(at + nothing.size());
}

// Either the work is set and the text empty, or the work is null and the text says why. Only
// StoreFailure is turned into text; other exceptions pass through.
BegunWork beginWork(Store& store, const WorkRequest& how) {
    try {
        return {store.begin(how.durability, how.answers), ""};
    } catch (const StoreFailure& e) {
        return {nullptr, failureMessage(e, how.ownPart)};
    }
}

ReadResult makeFile(Store& store, const FileDef& def) {
    const std::optional<StoreFault> fault = store.createIfMissing(def);
    if (!fault) return {ReadOutcome::Found, def.name, fs_status::OK};
    // A Damaged answer from the creation is reported as a missing file, so problem() words it as a
    // failed opening. The other faults keep their cause in the result.
    if (*fault == StoreFault::Damaged) return {ReadOutcome::FileMissing, def.name, fs_status::FILE_MISSING};
    return {ReadOutcome::Damaged, def.name, fs_status::PERMANENT_ERROR, faultWords(*fault), *fault};
}

ReadResult ensureFile(Store& store, const FileDef& def) {
    const ReadResult r = connectAndRun(store, def, [](RecordFile& file) { return readResultOf(file); });
    // Only a missing file is created. A locked or damaged one comes back with its own result and
    // no attempt to create it.
    return r.outcome == ReadOutcome::FileMissing ? makeFile(store, def) : r;
}

ReadResult readRecord(RecordFile& file, Record& rec, int keyIndex) {
    file.read(rec, keyIndex);
    return readResultOf(file);
}

ReadResult readRecord(Store& store, Record& rec, int keyIndex) {
    return connectAndRun(store, rec.def(), [&](RecordFile& file) { return readRecord(file, rec, keyIndex); });
}

ReadResult forEach(RecordFile& file, const Record& from, int keyIndex, StartCond cond,
                   const RecordVisitor& each) {
    file.start(from, keyIndex, cond);
    if (!file.ok()) return readResultOf(file);   // "23": nothing from there on
    Record rec = from;
    bool handedOut = false;
    for (;;) {
        file.readNext(rec);
        // Reaching the end is tested before ok(), so that it closes the walk by `handedOut`:
        // outcomeOf would call the end status NotFound even after records were visited.
        if (file.atEnd()) break;
        if (!file.ok()) return readResultOf(file);
        handedOut = true;
        if (!each(rec)) break;
    }
    // The status is that of the last read, so a Found walk that ran to the end carries the end
    // status: go by the outcome.
    return {handedOut ? ReadOutcome::Found : ReadOutcome::NotFound, file.def().name, file.status()};
}

// A walk through a connection of its own reads in a read snapshot, in
// batches: its rows are served without asking the database again, as they
// were when the walk began (inside a unit of work, where no snapshot is
// taken, as each batch found them).
ReadResult forEach(Store& store, const Record& from, int keyIndex, StartCond cond,
                   const RecordVisitor& each) {
    // Declared before the connection is made, so the snapshot covers the opening and lasts until
    // the connection is closed.
    const auto snapshot = store.readSnapshot();
    return connectAndRun(store, from.def(), [&](RecordFile& file) {
        file.readInBatches(true);
        return forEach(file, from, keyIndex, cond, each);
    });
}

// No key holds bytes above high-values.
ReadResult forEach(Store& store, const Record& from, int keyIndex, const Fields& fields, const RecordVisitor& each) {
    // With each byte at 0xFF this record is the upper bound under whichever key `keyIndex` picks.
    const Record end(from.def(), std::string(size_t(from.def().recordLength), '\xFF'));
    return forEachWithin(store, from, end, keyIndex, Having{}, fields, each);
}

// Gives the lowest and highest keys that begin with `value`. For a 10-byte key whose code takes
// the first 4, "0012" gives "0012" and six 0x00 bytes up to "0012" and six 0xFF bytes. The code
// must lie at the key's own offset and fit in it, or the call throws; `keyIndex` itself is not
// checked.
RecordFile::KeyRange keysOfCode(const FileDef& def, int keyIndex, const Field& code, std::string_view value) {
    const Key& key = def.keys[size_t(keyIndex)];
    if (key.offset != code.offset || code.length > key.length)
        throw std::logic_error("keysOfCode: the key of " + def.name + " does not begin with " + code.name);
    RecordFile::KeyRange range{Record(def), Record(def)};
    for (auto [rec, fill] : {std::pair{&range.first, '\x00'}, std::pair{&range.last, '\xFF'}}) {
        rec->put(key.offset, std::string(size_t(key.length), fill));
        for (const auto& [offset, length] : key.extraPieces) rec->put(offset, std::string(size_t(length), fill));
        // The code goes in last, because the fill has just covered its bytes.
        rec->setText(code, value);
    }
    return range;
}

ReadResult forEachWithin(RecordFile& file, const Record& first, const Record& last, int keyIndex,
                         const RecordVisitor& each, std::chrono::milliseconds patience) {
    return forEachWithin(file, first, last, keyIndex, Having{}, each, patience);
}

ReadResult forEachWithin(Store& store, const Record& first, const Record& last, int keyIndex,
                         const RecordVisitor& each) {
    return forEachWithin(store, first, last, keyIndex, Having{}, each);
}

ReadResult forEachWithin(RecordFile& file, const Record& first, const Record& last, int keyIndex, const Having& only,
                         const RecordVisitor& each, std::chrono::milliseconds patience) {
    return forEachWithin(file, first, last, keyIndex, only, Fields{}, each, patience);
}

ReadResult forEachWithin(RecordFile& file, const Record& first, const Record& last, int keyIndex, const Having& only,
                         const Fields& fields, const RecordVisitor& each, std::chrono::milliseconds patience) {
    const Key& primary = file.def().keys[0];
    const Key& walked = file.def().keys[size_t(keyIndex)];
    // One deadline for the whole walk: several locked records share the same patience.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    // A walk started again after a wait begins at the last key handed out:
    // only the records under that key can have been handed out already.
    std::string lastKey;
    std::set<std::string> handedOutAtLastKey;   // their primary keys; empty until one is
    Record from = first;
    Record rec = first;
    for (;;) {
        // After a wait the walk starts again at the last record handed out. With B/2 visited and
        // B/3 locked (walked key/primary key), it meets B/2 again, finds 2 in the set and skips
        // it, then hands out B/3.
        file.startWithin(from, last, keyIndex, only, fields);
        if (file.invalidKey()) break;   // nothing (more) in the range
        if (!file.ok()) return readResultOf(file);
        for (;;) {
            file.readNext(rec);
            if (file.atEnd() || file.locked()) break;
            if (!file.ok()) return readResultOf(file);
            std::string key = walked.extract(rec.bytes());
            if (key != lastKey) {
                lastKey = std::move(key);
                // The set holds the primary keys of a single walked key, so it stays small on long
                // walks.
                handedOutAtLastKey.clear();
            }
            if (!handedOutAtLastKey.insert(primary.extract(rec.bytes())).second) continue;
            from = rec;
            if (!each(rec)) return {ReadOutcome::Found, file.def().name, file.status()};
        }
        if (!file.locked()) break;
        // The deadline is looked at only after a locked read, so with no patience the walk still
        // runs until it first meets a lock. Giving up returns the lock's result even when records
        // were already handed out.
        if (std::chrono::steady_clock::now() >= giveUp) return readResultOf(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A clear of the set is followed at once by an insert, so it is empty only if no record was
    // handed out.
    return {handedOutAtLastKey.empty() ? ReadOutcome::NotFound : ReadOutcome::Found, file.def().name, file.status()};
}

ReadResult forEachWithin(Store& store, const Record& first, const Record& last, int keyIndex, const Having& only,
                         const RecordVisitor& each) {
    return forEachWithin(store, first, last, keyIndex, only, Fields{}, each);
}

ReadResult forEachWithin(Store& store, const Record& first, const Record& last, int keyIndex, const Having& only,
                         const Fields& fields, const RecordVisitor& each) {
    const auto snapshot = store.readSnapshot();
    return connectAndRun(store, first.def(), [&](RecordFile& file) {
        file.readInBatches(true);
        return forEachWithin(file, first, last, keyIndex, only, fields, each);
    });
}

} // namespace ludramek
