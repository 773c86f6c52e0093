// CLIENTES: customers, keyed by their fiscal id (RIF or cédula). Only the
// customer dialog writes them: a new customer with every byte it does not
// take blank; an existing one keeps its status, additional data and reserve.
// Orders, invoices and receivable movements name a customer by the id alone.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CLIENTES {
using K = FieldKind;
// " " active, "1" deactivated (left out of the look-up's search), "*" counts
// as missing for the printing forms.
inline constexpr Field ESTADO{"ESTADO", 0, 1};
inline constexpr Field RIF{"RIF", 1, 12};                          // fiscal id, primary key
inline constexpr Field NOMBRE{"NOMBRE", 13, 50};                   // alternate key (duplicates)
inline constexpr Field CEDULA{"CEDULA", 63, 12};                   // the id again
inline constexpr Field DIRECCION{"DIRECCION", 75, 120};            // the dialog fills 80 of it
inline constexpr Field TELEFONO{"TELEFONO", 195, 80};
inline constexpr Field DATO_ADICIONAL1{"DATO-ADICIONAL1", 275, 80};  // not entered by this system
inline constexpr Field EMAIL{"EMAIL", 355, 80};
inline constexpr Field DATO_ADICIONAL2{"DATO-ADICIONAL2", 435, 120}; // not entered by this system
// Bytes 555 to 1055 are reserve.
inline const FileDef def{"CLIENTES", 1056, {{1, 12}, {13, 50, true}},
                         {&ESTADO, &RIF, &NOMBRE, &CEDULA, &DIRECCION, &TELEFONO, &DATO_ADICIONAL1, &EMAIL,
                          &DATO_ADICIONAL2}};
} // namespace ludramek::layout::CLIENTES
