// What follows the removal of order lines, once it has landed: each removed
// line, as it was, goes to the voided-line kitchen tickets (REG-ANULACION,
// with the reason over its MOTIVO bytes, blanks when none), and
// FRMIMPRIMIRANULACION and FRMIMPRIMIRANULACION2 are opened for it in turn.
#pragma once
#include "data/record.h"
#include <string_view>
#include <vector>

namespace ludramek {

class Runtime;
class Store;

void announceRemovedLines(Runtime& rt, const std::vector<Record>& removed, std::string_view reason = {});

// The audit file, made empty when it does not exist yet; false when it
// could not be made.
bool ensureAuditFile(Store& store);

} // namespace ludramek
