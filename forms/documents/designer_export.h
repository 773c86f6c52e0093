// The designer export (FRMIMPRIMIRDISENADOR): instead of the non-fiscal
// document, a station whose CAJAS.IMPRESION-DISENADOR is 1 hands the
// document in REFERENCIA-07 to an external document designer as a variable
// file DOCUMENTOS\CC-NNNNNNNN.VRB (22 header variables, the layout's
// INCLUDE, then five variables and a PRINT for each line), and starts the
// designer by the command parts of the printer in the shared IMPRESORAS
// area (the caller's look-up left it there).
#pragma once
#include <string_view>

namespace ludramek {
class FormRegistry;
class Runtime;
}

namespace ludramek::documents {

// IMPRIMIRDISENADOR. `kind`: "9" the station's CAJAS.CAJA-FORMATO-9
// governs, "P" its CAJAS.CAJA-FORMATO-P, "N" cash box 09, else the
// document's own cash box.
void exportForDesigner(Runtime& rt, std::string_view reference, std::string_view kind);

void registerDesignerForm(FormRegistry& r);

} // namespace ludramek::documents
