// Field-table entries that the non-fiscal document and the pre-bill fill
// alike: the user and company, the table and waiter, the customer, the
// amounts in the reference value and the currencies, and an item's fields.
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include "forms/documents/field_edit.h"
#include "sales/print_lookups.h"
#include "printing/templates/field_table.h"

#include <string_view>

namespace ludramek {
class Store;
struct Session;
}

namespace ludramek::documents {

// 001 the printing user; 003, 004, 036, 038, 041, 042 the company; 034 blank.
void userAndCompanyFields(printing::FieldTable& f, const Session& s);

// 005 to 008: the table's code and description, the waiter's code and name.
// The table record found is left in `table`.
ReadResult tableAndWaiterFields(Store& store, printing::FieldTable& f, std::string_view tableCode,
                                const Decimal& waiterCode, TableLookup& table);

// The found customer (its CLIENTES record): 050, the name in
// `nameField`, 054, the address in 056 (`addressWidth` characters, and the
// next as many in 057 when below 50), 059, 060, 062 and, with `shortName`,
// the name's two halves of 20 in 076 and 077.
void customerFields(printing::FieldTable& f, const Record& customer, int nameField, int addressWidth,
                    bool shortName);

// 082 the total in the reference value (0.00 when the company does not use
// one), 049 and 013 the total in the two currencies.
void currencyFields(printing::FieldTable& f, const Record& company, const Decimal& total,
                    const Decimal& factor1, const Decimal& factor2);

// One item's amounts, from an invoice line or an order line.
struct ItemAmounts {
    std::string_view product;
    std::string_view description;
    Decimal quantity;
    Decimal price;
    Decimal subtotal;
    Decimal priceWithVat;
    Decimal vatRate;
};
// Item n's fields 2 to 9 (8: price with VAT x quantity, cut to cents); a rate
// above zero also goes to 047.
void itemFields(printing::FieldTable& f, int n, const ItemAmounts& item, QuantityForm quantity);

} // namespace ludramek::documents
