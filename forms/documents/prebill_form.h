// The pre-bill (FRMIMPRIMIRPRECUENTA): the open order of the table of its
// call printed from the templates of the station's format cash box
// (CAJAS.FORMATO, a cash box whose record gives the set code, the line
// counts, the copies and the printer) into DOCUMENTOS\ + the table code's
// first two characters + "-" + the order's opening time + ".PRE", then
// handed to the printer: to the fiscal interface program on the fiscal
// models that take it, else by the printer's command. Only once the file is
// written and its command started is the order marked pre-billed ("S").
#pragma once
#include "app/calls/table_in_use.h"
#include <memory>

namespace ludramek {
class Form;
class FormRegistry;
class Runtime;
}

namespace ludramek::documents {

// IMPRIMIRPRECUENTA for the table (its code and its MESAS record, whose
// NO-IMPRIME-DOCUMENTO refuses it).
void printPreBill(Runtime& rt, const TableInUse& table);

void registerPreBillForm(FormRegistry& r);

} // namespace ludramek::documents
