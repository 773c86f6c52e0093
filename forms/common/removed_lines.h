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

// Where lines were removed: the voided-line tickets' table and cash box, and
// the user who authorized the removal.
struct Removal {
    TableInUse table;
    Item<2> cashBox{"00"};
    Item<30> authorizer;
};

// `lineDone` runs after each line's two ticket forms.
void announceRemovedLines(Runtime& rt, const std::vector<Record>& removed, std::string_view reason,
                          const Removal& where, const std::function<void()>& lineDone = {});

} // namespace ludramek
