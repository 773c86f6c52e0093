// The cash-box and printer lists of the report selection screens.
//
// Each entry shows the name; the code (a cash box) or the two command parts
// (a printer) stay beside it in the list object, in the same order as the
// combo box's items, so that what is run never depends on how a name reads
// on the screen.
#pragma once
#include "data/record_read.h"

#include <string>
#include <vector>

namespace ludramek {

class Control;
class Runtime;

struct CashBoxList {
    std::vector<std::string> codes;   // two digits each
    // Active cash boxes in code order; only the workstation's own when the
    // user may not see every box (USUARIOS.TODAS-LAS-CAJAS 0). `allBoxes`:
    // first an entry "< TODAS LAS CAJAS >" with code "00".
    ReadResult fill(Runtime& rt, Control& combo, bool allBoxes = false);
    // The chosen box's code; " 0" with nothing chosen (it matches the boxes
    // whose number begins "00").
    std::string chosen(const Control& combo) const;
};

struct PrinterList {
    struct Commands {
        std::string comando, comandoFinal;
    };
    std::vector<Commands> printers;
    // Active printers in code order.
    ReadResult fill(Runtime& rt, Control& combo);
    // The chosen printer's command parts; blank with nothing chosen.
    Commands chosen(const Control& combo) const;
};

} // namespace ludramek
