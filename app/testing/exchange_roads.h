// The roads through the real screens to the files the system writes in its
// exchange folders, as scripts for the headless `ludramek` program on the
// demonstration installation (app/exchange_files_test.cpp,
// app/full_disk_test.cpp). Each ends where the file has just been written
// (or refused): what the cashier is told comes after it.
#pragma once
#include <string>

namespace ludramek::test_support {

// Cash box 01's cashier at the order screen of the first table.
inline const std::string kOrderScreen = R"(type txtClave 1111
key Enter
expect form FRMESCOGERMESA
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
)";

// A weighing at the scale of cash box 01: BALANZA01\PESO.TXT emptied first.
inline const std::string kWeighing = kOrderScreen + R"(set item REG-07-PAR.BALANZA 1
type txtProducto Q01
key Enter
)";

// Cash box 03, whose Bixolon printer is asked whether it is ready, then
// sent the invoice's command and payments files (DOCUMENTOS\03-00000001.FAC
// and .PAG).
inline const std::string kFiscalInvoice = R"(type txtClave 7777
key Enter
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
type txtProducto B02
key Enter
click btnFacturar
)";

// A non-fiscal invoice of cash box 01: DOCUMENTOS\01-00000001.TXT.
inline const std::string kPrintedDocument = kOrderScreen + R"(type txtProducto E01
key Enter
key F10
expect form FRMDATOSCLIENTE
type txtDatosCliente(1) J298765432
key Enter
click btnAceptar
)";

} // namespace ludramek::test_support
