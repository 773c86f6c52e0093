// The pre-bill (FRMIMPRIMIRPRECUENTA): the open order of the table in
// MESA-LECTURA printed from the templates of the station's format cash box
// (CAJAS.FORMATO, a cash box whose record gives the set code, the line
// counts, the copies and the printer) into DOCUMENTOS\ + the table code's
// first two characters + "-" + the order's opening time + ".PRE", then
// handed to the printer: to the fiscal interface program on the fiscal
// models that take it, else by the printer's command. Only once the file is
// written and its command started is the order marked pre-billed ("S").
#pragma once
#include <memory>
#include <string_view>

namespace ludramek {
class Form;
class FormRegistry;
class Runtime;
}

namespace ludramek::documents {

// IMPRIMIRPRECUENTA for the 20-character table code.
void printPreBill(Runtime& rt, std::string_view table);

void registerPreBillForm(FormRegistry& r);

} // namespace ludramek::documents
