// Reopening a table's unpaid invoice from the tables' screens: the records
// (sales/reopen.h) for this workstation's session at the table given; the
// credit note printed afterwards is forms/common/credit_note.h.
#pragma once
#include "app/calls/table_in_use.h"
#include "app/runtime.h"
#include "forms/common/credit_note.h"
#include "forms/common/station_of.h"
#include "sales/reopen.h"

namespace ludramek {

inline ReopenResult reopenInvoice(Runtime& rt, const TableInUse& table, const std::string& document) {
    return reopenInvoice(rt.store(), stationOf(rt.session(), table), table.code.str(), document);
}

} // namespace ludramek
