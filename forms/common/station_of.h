// The sales procedures' view of the session context (sales/station.h): the
// company, cash box and user records and FECHA-SISTEMA, with the table a
// screen works on, read only. The session and the table must outlive the
// station.
#pragma once
#include "app/calls/table_in_use.h"
#include "app/session.h"
#include "sales/station.h"

namespace ludramek {

inline Station stationOf(const Session& s, const Record& table, std::string_view tableCode) {
    return Station{.company = s.regEmpPar,
                   .cashBox = s.reg07Par,
                   .user = s.regUsrPar,
                   .table = table,
                   .tableCode = tableCode,
                   .date = s.fechaSistema.view()};
}

inline Station stationOf(const Session& s, const TableInUse& table) {
    return stationOf(s, table.table, table.code.view());
}

} // namespace ludramek
