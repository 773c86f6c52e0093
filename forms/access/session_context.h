// The session context that the start form builds when it opens and every
// other form reads: today's date, the company record, the picture folder,
// the VAT rates in force and the workstation's local settings.
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

class Clock;
class Runtime;
class Record;

// FECHA-SISTEMA: "20" followed by the clock's two-digit year, month and day.
std::string systemDate(const Clock& clock);

// Company record "1" into REG-EMP-PAR, its picture folder into CAMPO and the
// position after it into TAMANO-CAMPO. Returns false (nothing loaded, no
// message) when the record is missing; a file that cannot be read (missing,
// damaged) is reported and counts as missing.
bool loadCompany(Runtime& rt);

// True when the TASASIVA record `rec` is in force on `date` (YYYYMMDD):
// DESDE <= date <= HASTA, compared as 8-character texts.
bool vatInForce(const Record& rec, std::string_view date);
// REG-IVA-PAR := the first record in key order, among the keys not below
// "00000000", in force on FECHA-SISTEMA; unchanged when none is. A file
// that cannot be read is reported.
void loadVatRate(Runtime& rt);

// The whole opening in order: date, company (and logo path), VAT rates,
// local configuration. Returns the logo's picture path ("" without company;
// app/picture_path.h).
std::string buildSessionContext(Runtime& rt);

} // namespace ludramek
