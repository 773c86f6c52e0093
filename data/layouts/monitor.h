// MONITOR: kitchen-monitor records (DATA\MONITOR.DAT), read by a display
// outside the system; the kitchen tickets only add records, one per ticket
// of a printer that feeds the monitor.
#pragma once
#include "data/record.h"

namespace ludramek::layout::MONITOR {
using K = FieldKind;
inline constexpr int kLines = 50;
inline constexpr int kLineLength = 73;

inline constexpr Field ESTADO{"ESTADO", 0, 1};                    // not set: a byte 00
// "0" + 99999999 minus the monitor counter as it was taken: each record
// gets a number one lower than the one before, so key order lists the
// newest first (counter 00000000 gives 099999999).
inline constexpr Field NUMERO{"NUMERO", 1, 9, K::Unsigned};
inline constexpr Field HORA{"HORA", 10, 8, K::Unsigned};         // HHMMSSCC the record was built
// The ticket's lines; an entry without a line holds blanks and 00000000.
inline constexpr auto RENGLON_PRODUCTO =
    repeatedField<"RENGLON-PRODUCTO", kLines>(18, 15, K::Text, 0, kLineLength);  // first 15 of the code
inline constexpr auto RENGLON_DESCRIPCION =
    repeatedField<"RENGLON-DESCRIPCION", kLines>(33, 50, K::Text, 0, kLineLength);
inline constexpr auto RENGLON_CANTIDAD =
    repeatedField<"RENGLON-CANTIDAD", kLines>(83, 8, K::Unsigned, 3, kLineLength);
inline constexpr Field MESA{"MESA", 3668, 20};                   // the table of the order
inline constexpr Field RESERVA{"RESERVA", 3688, 1000, K::Binary};  // not set: bytes 00

inline const FileDef def{"MONITOR", 4688, {{1, 9}, {10, 8, true}},
                         fieldList(ESTADO, NUMERO, HORA, RENGLON_PRODUCTO, RENGLON_DESCRIPCION, RENGLON_CANTIDAD,
                                   MESA, RESERVA)};
} // namespace ludramek::layout::MONITOR
