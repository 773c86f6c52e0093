// FRMDATOSCLIENTE ("Datos del Cliente"): the fiscal data of a document's
// customer (CustomerDialogCall). The request's mode names the record
// stamped: the open order of the request's table (the order screen's
// customer and invoice buttons), or the request's invoice, current or of
// the history (the payment screen, invoice generation, the document
// queries).
//
// Leaving box 1 looks the typed id up: a customer on file shows its data; a
// new id gets the national register's name (CAJAS.CONSULTA-CEDULA 1) and the
// cash box's default address. Each box takes at most what the record keeps
// of it (the name 50 characters), typed or keyed. A 42-key on-screen keyboard
// types into the box being edited ("ESPACIO" types "_", stored as a blank in
// the id, name and address). For an order of a company applying decree 2602 the decree's
// payment form is chosen too.
//
// Aceptar checks the data ("Forma de Pago Inválida!", "Código no puede ser
// vacio!", "Nombre de cliente inválido!", "Código de cliente inválido!" for
// a J or G id of fewer than 10 characters), then in one unit of work stores
// the customer (a new record, or the record on file with its status and
// additional data kept) and stamps the id on the document (and the order's
// decree payment form; an invoice keeps the form it was stamped with), and
// answers the customer stored and whether the decree's rates apply. Salir
// and Escape write nothing and answer nothing stored.
#pragma once
#include "app/form.h"
#include <memory>
#include <string>
#include <string_view>

namespace ludramek {

std::unique_ptr<Form> makeCustomerDialog();

// TAMANOVARIABLE: the used length of a 12-character id (positions counted
// up to the last one that is not followed by two blanks in a row).
int usedLength(std::string_view id12);

// The length rule of ids of legal entities and government (first letter J
// or G, either case): "Código de cliente inválido!" when it is broken, else "".
std::string idProblem(std::string_view id12);

} // namespace ludramek
