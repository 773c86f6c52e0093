// The audit records of removed order lines (AUDITORIAS), written by the line
// deletion (kind "1": who authorized it and why) and by cancelling a whole
// order (kind "2": the hundredths moved on by the caller's audit counter).
// Whether a removed line gets one is one rule for both: at a cash box whose
// CAJAS.IMPRIME-ANULACION-RENGLON (byte 283) is 1 only a line whose kitchen
// ticket of printer slot 1 was printed; else every line.
#pragma once
#include "data/record.h"
#include <string_view>

namespace ludramek {

class RecordFile;
struct Station;

bool lineAudited(const Station& s, const Record& line);

// An audit record of the removed `line` (a PEDIDOS-R record) at time
// `hhmmsscc`, by the station's user, cash box, table and date; every byte a
// writer does not fill is blank.
Record auditRecord(const Station& s, const Record& line, char kind, std::string_view hhmmsscc,
                   std::string_view authorizedBy = {}, std::string_view reason = {});

// Kind "2": the clock's hundredths plus the counter, keeping the last two
// digits (95 + 7 gives 02); the other digits stay.
std::string cancelTime(std::string_view hhmmsscc, int counter);

// Writes `audit` through `file` (open for input-output). A time already
// taken by a record of this cash box moves the record on to the next free
// hundredth, so two removals within one hundredth both land. False when the
// write failed otherwise (the file status tells why).
bool writeAudit(RecordFile& file, Record& audit);

} // namespace ludramek
