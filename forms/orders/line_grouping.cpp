/*
 * Replaces a table's order lines with a shorter list in which equal lines are summed. groupLines()
 * reads the lines, copies them to the work file and merges them in memory; the stored order is
 * touched only when merge() returns fewer lines, and then inside a unit of work that a return
 * before commit() gives up. groupOrderLines() runs this for the screen and shows the failure text.
 */
#include "forms/orders/line_grouping.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/temp_mesa.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "sales/order_lines.h"
#include "sales/line_pricing.h"
#include <map>
#include <vector>

namespace ludramek {

namespace PR = layout::PEDIDOS_R;

namespace {

// Digits before the decimal point in the quantity field; merge() uses it to see whether a sum
// still fits.
constexpr int kQuantityDigits = PR::CANTIDAD.length - PR::CANTIDAD.decimals;

// The fields two equal lines may differ in.
const Field* const kMergedFields[] = {&PR::CANTIDAD, &PR::SUBTOTAL, &PR::HORA_RENGLON, &PR::RENGLON,
                                      &PR::HORA_PRINCIPAL};

// The line's bytes that take part in the comparison (the work-file part of
// the record, with the merged fields blanked).
std::string comparable(const Record& line) {
    std::string bytes(line.bytes().substr(0, size_t(layout::TEMP_MESA::def.recordLength)));
    // Blanking keeps the length, so the offsets of the fields still to come stay right.
    for (const Field* f : kMergedFields)
        bytes.replace(size_t(f->offset), size_t(f->length), size_t(f->length), ' ');
    return bytes;
}

// Each failure's own words; a store fault (a lost server) is told by its
// cause instead.
const std::map<GroupingResult, const char*> kProblems = {
    {GroupingResult::ReadFailed, "No lee los renglones del pedido!"},
    {GroupingResult::CopyFailed, "No actualiza renglones en mesa temporal!"},
    {GroupingResult::DeleteFailed, "No elimina renglones de pedidos!"},
    {GroupingResult::WriteFailed, "No actualiza renglones ya agrupados!"},
};

// Takes only the four results listed in kProblems: at() throws for any other.
Grouping failed(GroupingResult result, const ReadResult& why) {
    return {result, failureMessage(why, kProblems.at(result))};
}

// The outcome of the last operation on the work file: failed() when a line
// could not be copied.
ReadResult copyToWorkFile(Store& store, std::string_view table, const std::vector<Record>& lines) {
    auto work = store.connect(layout::TEMP_MESA::def, workFileName(table));
    work->open(OpenMode::Output);   // made anew, empty
    if (!work->ok()) return readResultOf(*work);
    work->close();
    work->open(OpenMode::InputOutput);
    for (const Record& line : lines) {
        if (!work->ok()) break;
        work->write(Record(layout::TEMP_MESA::def, std::string(line.bytes().substr(0, size_t(layout::TEMP_MESA::def.recordLength)))));
    }
    // Taken before close(), so it tells of the write that stopped the loop, or of the open when
    // there were no lines.
    const ReadResult copied = readResultOf(*work);
    work->close();
    return copied;
}

// Merges equal lines into the first of each group; returns the survivors.
std::vector<Record> merge(const std::vector<Record>& lines) {
    std::vector<Record> kept;
    // keys[i] belongs to kept[i], so both must grow together.
    std::vector<std::string> keys;
    std::map<std::string, std::string> mainMoved;   // old HORA-PRINCIPAL -> the survivor's
    for (const Record& line : lines) {
        const std::string key = comparable(line);
        size_t i = 0;
        while (i < keys.size() && keys[i] != key) ++i;
        if (i == keys.size()) {
            kept.push_back(line);
            keys.push_back(key);
            continue;
        }
        Record& into = kept[i];
        const Decimal quantity = into.num(PR::CANTIDAD) + line.num(PR::CANTIDAD);
        // Worked out from the summed quantity, not by adding rounded amounts: three lines of 0.333
        // at 1.00 give 1.00, where 0.33 three times would give 0.99.
        const std::optional<Decimal> amount = lineAmount(quantity, into.num(PR::PRECIO));
        if (!amount || quantity.dropHighDigits(kQuantityDigits) != quantity) {
            // The sum would not fit its fields: the line stays as it is.
            kept.push_back(line);
            // An empty key keeps the indexes in step and matches no line, so later equal lines
            // still try the first one. The push above may move the records, so `into` must not be
            // used after it.
            keys.emplace_back();
            continue;
        }
        into.setNum(PR::CANTIDAD, quantity);
        into.setNum(PR::SUBTOTAL, *amount);
        const std::string_view from = line.text(PR::HORA_PRINCIPAL), to = into.text(PR::HORA_PRINCIPAL);
        // A zero is not recorded, or each kept line with a zero there would be redirected too.
        if (from != to && !line.num(PR::HORA_PRINCIPAL).isZero()) mainMoved[std::string(from)] = std::string(to);
    }
    // A second pass, once all moves are known: if the line of 12000003 merged into that of
    // 12000001, a kept component with 12000003 now gets 12000001.
    for (Record& line : kept) {
        const auto moved = mainMoved.find(std::string(line.text(PR::HORA_PRINCIPAL)));
        if (moved != mainMoved.end()) line.setText(PR::HORA_PRINCIPAL, moved->second);
    }
    return kept;
}

} // namespace

std::string workFileName(std::string_view tableCode) {
    return "TEMP-MESA." + std::string(trimRight(tableCode));
}

Grouping groupLines(Store& store, std::string_view tableCode) {
    const std::string table = padRight(tableCode, size_t(PR::MESA_RENGLON.length));
    auto file = store.connect(PR::def);
    file->open(OpenMode::InputOutput);
    const TableLines read = readTableLines(*file, table);
    if (read.read.failed()) return failed(GroupingResult::ReadFailed, read.read);
    const std::vector<Record>& lines = read.lines;
    if (const ReadResult copied = copyToWorkFile(store, table, lines); copied.failed())
        return failed(GroupingResult::CopyFailed, copied);
    const std::vector<Record> kept = merge(lines);
    // merge() can only drop lines, so equal counts mean nothing was merged; the order then keeps
    // its numbers, gaps included.
    if (kept.size() == lines.size()) return {GroupingResult::Unchanged};

    auto [work, failure] = beginWork(store);
    if (!work) return {GroupingResult::NotBegun, failure};
    // Survivors go too, since they get new numbers; with all old lines gone first, no rewritten
    // line can meet one.
    for (const Record& line : lines) {
        file->remove(line);
        if (!file->ok()) return failed(GroupingResult::DeleteFailed, readResultOf(*file));   // rolled back
    }
    int number = 0;
    for (Record line : kept) {
        line.setNum(PR::RENGLON, Decimal(++number, 0));
        file->write(line);
        if (!file->ok()) return failed(GroupingResult::WriteFailed, readResultOf(*file));    // rolled back
    }
    if (!work->commit())   // nothing landed
        return {GroupingResult::WriteFailed, failureMessage(*work, kProblems.at(GroupingResult::WriteFailed))};
    return {GroupingResult::Grouped};
}

void groupOrderLines(Runtime& rt, std::string_view tableCode) {
    const Grouping done = groupLines(rt.store(), tableCode);
    if (done.failure.empty()) return;
    if (done.result == GroupingResult::NotBegun)
        rt.message(done.failure, "Ludramek", MsgIcon::Stop);
    else
        rt.message(done.failure);
}

} // namespace ludramek
