// IMPRESORAS: printers, with their command-line parts, destination, control
// sequences and model. Master data kept outside the system: no form writes it.
#pragma once
#include "data/record.h"

namespace ludramek::layout::IMPRESORAS {
using K = FieldKind;
inline constexpr int kSequences = 12;         // control sequences 1..12
inline constexpr int kSequenceLength = 60;    // of which the first 50 are read
inline constexpr int kSequenceTextLength = 50;

inline constexpr Field ESTATUS{"ESTATUS", 0, 1};                 // 1 = deactivated: read as missing
inline constexpr Field IMPRESORA{"IMPRESORA", 1, 3, K::Unsigned}; // printer code, primary key
inline constexpr Field NOMBRE{"NOMBRE", 4, 30};                  // alternate key (duplicates)
inline constexpr Field DESTINO{"DESTINO", 34, 120};              // bump-bar folder; "BMC": fiscal argument
inline constexpr Field COMANDO{"COMANDO", 154, 120};             // command part before the file
inline constexpr Field COMANDO_FINAL{"COMANDO-FINAL", 274, 120}; // command part after the file
// Control sequence n: up to ten groups of three decimal digits (one byte
// each) at positions 1, 5, ..., 37, e.g. "027 033 016"; a group of three
// blanks ends it. Entry n is element n - 1.
inline constexpr auto SECUENCIA = repeatedField<"SECUENCIAS", kSequences>(395, kSequenceLength);
inline constexpr Field SECUENCIAS{"SECUENCIAS", 395, kSequences * kSequenceLength}; // the twelve entries
// "<NINGUNA>" plain printer (non-fiscal document); "BIXOLON 270",
// "BIXOLON 350", "THHKA", "TFHKA", "DT 230", "PP9", "BMC", "EPSON",
// "BEMATECH" fiscal printers; compared over all 20 characters.
inline constexpr Field MODELO{"MODELO", 1115, 20};
inline constexpr Field MONITOR{"MONITOR", 1136, 1, K::Unsigned};  // 1 = tickets also to the kitchen monitor
inline constexpr Field BUMPBAR{"BUMPBAR", 1137, 1, K::Unsigned};  // 1 = tickets as XML files in DESTINO
inline constexpr Field SUBMODELO{"SUBMODELO", 1138, 2};           // Bixolon / DT 230 sub-model
inline constexpr Field SEGUNDOS_ESPERA{"SEGUNDOS-ESPERA", 1140, 2, K::Unsigned}; // wait after a shared fiscal printer

inline const FileDef def{"IMPRESORAS", 2115, {{1, 3}, {4, 30, true}},
                         fieldList(ESTATUS, IMPRESORA, NOMBRE, DESTINO, COMANDO, COMANDO_FINAL, SECUENCIA,
                                   MODELO, MONITOR, BUMPBAR, SUBMODELO, SEGUNDOS_ESPERA),
                         {&SECUENCIAS}};
} // namespace ludramek::layout::IMPRESORAS
