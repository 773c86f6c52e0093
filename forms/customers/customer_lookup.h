// FRMCONSULTACLIENTES ("Consulta de Clientes"): pick a customer from a list.
// It opens with the first CAJAS.MAXIMO-CLIENTES customers in fiscal-id
// order (deactivated ones too); "Buscar" lists instead every active customer
// whose name holds the typed text (exactly, case and accents included; the
// text up to its first two blanks in a row). The chosen row's fiscal id is
// the answer (CustomerLookupCall), 12 blanks when the user leaves without
// choosing.
#pragma once
#include "app/form.h"
#include <memory>
#include <string>
#include <string_view>

namespace ludramek {

std::unique_ptr<Form> makeCustomerLookupForm();

// The search pattern of a search text: its characters before the first two
// blanks in a row (the text followed by blanks), at least one character.
std::string searchPattern(std::string_view text);
// Whether the 50-character name holds the pattern.
bool nameMatches(std::string_view name, std::string_view pattern);

} // namespace ludramek
