// The rows of the document queries' list: one row per document of a cash
// box in a pair of document files, in document order, filtered by date,
// table and waiter, with the kinds of payment and the amounts paid in the
// two foreign currencies.
#pragma once
#include "data/decimal.h"
#include "data/money.h"
#include "data/record.h"
#include "data/record_read.h"
#include "forms/queries/list_cells.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Store;
struct DocumentFiles;

// The typed filters. Each applies only when its box is not blank. They are
// key values compared exactly: the date must be a real DD/MM/YYYY date (any
// other text lists nothing), the table is compared over its 20 characters,
// the waiter as a number of up to three digits ("5" and "005" are waiter 005;
// any other text lists nothing).
struct DocumentFilter {
    std::string fecha, mesa, mesonero;   // the boxes' texts as typed
};

// "EF/CH/TD/TC/BA/OT": the mark of each kind paid at its place, blanks for
// the kinds not paid; the places 16-17 hold the last of kinds 6, 7 and 8.
std::string paymentKinds(const Record& header);

// An amount paid in foreign currency shown in that currency: converted
// (convertedAmount, data/money.h) with the company's adjustment (currency 1)
// or times the second factor (currency 2), without its sign, in
// `integerDigits` integer places (11 in the open period's list, 9 in the
// history's: higher digits dropped).
Decimal shownCurrencyAmount(const Decimal& amount, const Conversion& conversion, int integerDigits = 11);

// The "DOC." cell of a document's serial (its 8 digits without the cash
// box) under "ZZZZZZZZ": leading zeros as blanks, "00001234" as "    1234".
std::string serialCell(std::string_view serial);
// The 8-digit serial a "DOC." cell shows: "    1234" is "00001234".
std::string serialOfCell(std::string_view cell);

// The eleven cells of the list: DOC., FECHA, MESA, MESONERO, MONTO, ST,
// FISCAL, TIPO CANC., HORA, DIVISA 1, DIVISA 2.
using DocumentRow = std::vector<std::string>;

// The documents of cash box `caja` (2 digits) in `files`. `adjustment` is
// EMPRESAS.AJUSTE-REFERENCIAL.
ReadResult listDocuments(Store& store, const DocumentFiles& files, std::string_view caja, const DocumentFilter& filter,
                         const Decimal& adjustment, std::vector<DocumentRow>& rows);

} // namespace ludramek
