// The twelve control sequences of a printer record (IMPRESORAS.SECUENCIAS),
// as the line expansion reads them: the first 50 characters of each entry.
#pragma once
#include "data/record.h"

#include <array>
#include <string>

namespace ludramek::printing {

// Sequence n is element n - 1; an empty or blank text has no bytes.
using PrinterSequences = std::array<std::string, 12>;

// The sequences of a printer record. A form whose printer is missing or
// deactivated prints with PrinterSequences{} (no sequence at all), never
// with another printer's.
PrinterSequences sequencesOf(const Record& printer);

} // namespace ludramek::printing
