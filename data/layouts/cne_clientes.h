// CNE-CLIENTES: the national id register, the installation's CNE\CLIENTES.DAT
// (a store of its own in the folder CNE). It comes from outside and is only
// read: the customer dialog asks it for the name of an id that is not yet a
// customer. Its keys are those of CLIENTES, so an id is written alike in both.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CNE_CLIENTES {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};    // not read
inline constexpr Field RIF{"RIF", 1, 12};           // primary key
inline constexpr Field NOMBRE{"NOMBRE", 13, 50};    // alternate key (duplicates)
// Bytes 63 to 162 are not read.
inline const FileDef def{"CNE-CLIENTES", 163, {{1, 12}, {13, 50, true}},
                         {&ESTATUS, &RIF, &NOMBRE}};
} // namespace ludramek::layout::CNE_CLIENTES
