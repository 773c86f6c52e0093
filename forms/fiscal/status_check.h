// frmStatusFiscal: asks the fiscal interface program of this workstation
// whether the fiscal printer is ready, and answers ready or not. It runs
// DELSE.BAT, "BIXOLON.EXE ReadFpStatus() > x.lst" and BUSCARSE.BAT, each
// waited for, then reads C:\IntTFHKA\Status_Error.txt
// (printing/fiscal/fiscal_status.h): a missing, unreadable or empty answer,
// or anything but a regular file in its place, is a printer that is not
// ready. The form shows nothing and closes itself; only an output file x.lst
// that was refused (app/command.h) is told: the printer was not asked.
#pragma once
#include "app/calls/fiscal.h"
#include "app/form.h"

namespace ludramek {

class Runtime;

// STATUSFISCAL: the check itself; true when the printer is ready.
bool statusFiscal(Runtime& rt);

class StatusCheckForm : public Called<StatusCheckCall> {
public:
    StatusCheckForm();
};

} // namespace ludramek
