// What follows the removal of order lines, once it has landed: each removed
// line, as it was, goes to the voided-line kitchen tickets (with the reason
// over its MOTIVO bytes, blanks when none), FRMIMPRIMIRANULACION and
// FRMIMPRIMIRANULACION2 called for it in turn.
#pragma once
#include "app/calls/table_in_use.h"
#include "data/record.h"
#include <functional>
#include <string_view>
#include <vector>

namespace ludramek {

class Runtime;

// Where lines were removed: the voided-line tickets' table and cash box, the
// user who authorized the removal, and the order's header as the removal
// read it before deleting it (nullptr: the tickets read it as it stands).
struct Removal {
    TableInUse table;
    Item<2> cashBox{"00"};
    Item<30> authorizer;
    const Record* orderHeader = nullptr;
};

// `lineDone` runs after each line's two ticket forms.
void announceRemovedLines(Runtime& rt, const std::vector<Record>& removed, std::string_view reason,
                          const Removal& where, const std::function<void()>& lineDone = {});

} // namespace ludramek
