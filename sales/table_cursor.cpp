/*
 * Walks a keyed file forward with one record of look-ahead: the record that ends one table's run
 * stays in held_ and is compared first on the next forEach call. That comparison decides whether
 * to hand the record out, return at once or position the file again. When a read or a positioning
 * fails, stop() ends the cursor for good, and later calls return immediately.
 */
#include "sales/table_cursor.h"
#include "data/store.h"

namespace ludramek {

std::string tableCode20(std::string_view code) {
    std::string s(code.substr(0, 20));
    s.resize(20, ' ');
    return s;
}

TableRangeCursor::TableRangeCursor(RecordFile& file, int keyIndex, const Field& tableField)
    : file_(file), keyIndex_(keyIndex), table_(tableField), held_(file.def()),
      exhausted_(!file.isOpen()), result_{ReadOutcome::NotFound, file.def().name, fs_status::OK} {}

bool TableRangeCursor::positionAt(const std::string& code) {
    // The table's first key: its code followed by "0" digits.
    const Key& key = file_.def().keys.at(size_t(keyIndex_));
    Record probe(file_.def());
    std::string start = code;
    // The key's remaining bytes become "0", so a 20-byte code under a 28-byte key starts at that
    // code plus "00000000".
    start.resize(size_t(key.length), '0');
    probe.put(key.offset, start);
    file_.start(probe, keyIndex_, StartCond::NotLess);
    if (!file_.ok()) {
        stop();   // nothing at or after this table: none after it either
        return false;
    }
    return readNext();
}

bool TableRangeCursor::readNext() {
    file_.readNext(held_);
    haveHeld_ = file_.ok();
    if (!haveHeld_) stop();
    return haveHeld_;
}

void TableRangeCursor::stop() {
    exhausted_ = true;
    haveHeld_ = false;
    const ReadResult last = readResultOf(file_);
    if (last.failed()) result_ = last;
}

void TableRangeCursor::forEach(std::string_view code, const std::function<bool(const Record&)>& each) {
    if (exhausted_) return;
    std::string wanted(code.substr(0, size_t(table_.length)));
    wanted.resize(size_t(table_.length), ' ');
    if (haveHeld_) {
        int cmp = held_.text(table_).compare(wanted);
        // held_ is kept, since it may belong to a table asked for later.
        if (cmp > 0) return;                        // the table has no record
        if (cmp < 0 && !positionAt(wanted)) return; // pass over the tables in between
    } else if (!positionAt(wanted)) {
        return;
    }
    bool wantMore = true;
    while (haveHeld_ && held_.text(table_) == wanted) {
        // After `each` returns false the loop still reads to the table's end, leaving held_ on the
        // first record beyond it.
        if (wantMore) wantMore = each(held_);
        if (!readNext()) return;
    }
}

} // namespace ludramek
