// FRMINFORMACION: what is still open, read once when the screen opens. On
// the left the unpaid documents of the user's cash box (FACTURAS-T with a
// blank status and a total, whatever their date); on the right the orders
// of every table with a total, whichever workstation took them. Tables and
// waiters show by name ("???.." when the record is missing). The screen
// changes no record and hands nothing back.
#pragma once
#include "app/form.h"
#include "data/record_read.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Store;

using InformationRow = std::vector<std::string>;

// DOC. (8 digits), MESA, MESONERO, MONTO, HORA of the unpaid documents of
// cash box `caja` (2 digits).
ReadResult unpaidDocumentRows(Store& store, std::string_view caja, std::vector<InformationRow>& rows);
// MESA, MESONERO, MONTO, HORA of the open orders.
ReadResult openOrderRows(Store& store, std::vector<InformationRow>& rows);

std::unique_ptr<Form> makeInformationScreen();

} // namespace ludramek
