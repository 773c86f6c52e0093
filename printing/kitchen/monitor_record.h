// The kitchen-monitor record of one ticket (MONITOR): its number from the
// monitor counter, the time, the table and up to 50 of the ticket's lines.
#pragma once
#include "data/decimal.h"
#include "data/record.h"

#include <string>
#include <string_view>
#include <vector>

namespace ludramek::kitchen {

struct MonitorLine {
    std::string producto;     // the line's product code (the record keeps 15)
    std::string descripcion;  // 50
    Decimal cantidad;         // 5 whole digits, 3 decimals
};

// `counterTaken`: CONSECUTIVOS.CONTADOR-MONITOR as it was before it moved on;
// the record's number is "0" and 99999999 minus it. Lines past the 50th are
// left off.
Record monitorRecord(const Decimal& counterTaken, std::string_view hhmmsscc, std::string_view mesa,
                     const std::vector<MonitorLine>& lines);

} // namespace ludramek::kitchen
