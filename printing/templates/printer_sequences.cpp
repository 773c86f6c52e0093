/*
 * Copies the sequence texts of a printer record into an array, each cut to the length the line
 * expansion reads.
 */
#include "printing/templates/printer_sequences.h"

#include "data/layouts/impresoras.h"

namespace ludramek::printing {

PrinterSequences sequencesOf(const Record& printer) {
    namespace I = layout::IMPRESORAS;
    PrinterSequences out;
    // Indexing is unchecked, so kSequences must not exceed the array's twelve elements.
    for (int n = 0; n < I::kSequences; ++n)
        out[size_t(n)] = std::string(printer.text(I::SECUENCIA[size_t(n)]).substr(0, I::kSequenceTextLength));
    return out;
}

} // namespace ludramek::printing
