// The designer export (FRMIMPRIMIRDISENADOR): instead of the non-fiscal
// document, a station whose CAJAS.IMPRESION-DISENADOR is 1 hands the
// document of its call to an external document designer as a variable
// file DOCUMENTOS\CC-NNNNNNNN.VRB (22 header variables, the layout's
// INCLUDE, then five variables and a PRINT for each line), and starts the
// designer by the command parts of the printer the caller looked up and
// gives in the call.
#pragma once
#include "app/calls/documents.h"

namespace ludramek {
class FormRegistry;
class Runtime;
}

namespace ludramek::documents {

// IMPRIMIRDISENADOR. The request's format: the station's
// CAJAS.CAJA-FORMATO-9 or CAJAS.CAJA-FORMATO-P governs, or cash box 09, or
// the document's own cash box.
void exportForDesigner(Runtime& rt, const DocumentPrintCall::Request& request);

void registerDesignerForm(FormRegistry& r);

} // namespace ludramek::documents
