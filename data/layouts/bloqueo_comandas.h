// BLOQUEO-COMANDAS: the kitchen printers' send locks, one record a printer
// (printing/kitchen/printer_send_lock.h). The workstation sending tickets to
// a printer holds its record, and marks each taking in it. The store's own
// work file, not one of the record files (allFileDefs): `ludramek-data
// create` makes it with them, and a store made before makes it at its first
// send.
#pragma once
#include "data/record.h"

namespace ludramek::layout::BLOQUEO_COMANDAS {
inline constexpr Field IMPRESORA{"IMPRESORA", 0, 2};   // the printer's two-digit code, primary key
// A mark of the printer's last taking, new at every one (data/taking_mark.h).
inline constexpr Field TOMA{"TOMA", 2, 16};
// A printer's lock is held while its workstation stands (FileDef::locksLiveWithWorkstation).
inline const FileDef def{.name = "BLOQUEO-COMANDAS",
                         .recordLength = 18,
                         .keys = {{0, 2}},
                         .fields = {&IMPRESORA, &TOMA},
                         .locksLiveWithWorkstation = true};
} // namespace ludramek::layout::BLOQUEO_COMANDAS
