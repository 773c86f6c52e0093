// The look-ups of the printing forms: the table, the waiter and the
// customer a printout names. A table or waiter that is missing or
// deactivated prints as "???.."; a missing customer (or one marked "*")
// prints blank. A file that is not there reads as an empty one; a file that
// cannot be read fails the look-up (the form reports it and prints nothing).
#pragma once
#include "data/layouts/clientes.h"
#include "data/record.h"
#include "data/record_read.h"

#include <string>
#include <string_view>

namespace ludramek {
class Store;
}

namespace ludramek::documents {

// The customer fields the printouts read (CLIENTES, 1056 bytes).
namespace customer {
inline constexpr Field CEDULA{"CEDULA", 63, 12};
inline constexpr Field DIRECCION{"DIRECCION", 75, 120};
inline constexpr Field TELEFONO{"TELEFONO", 195, 80};
inline constexpr Field DATO_ADICIONAL1{"DATO-ADICIONAL1", 275, 80};
inline constexpr Field DATO_ADICIONAL2{"DATO-ADICIONAL2", 435, 80};
} // namespace customer

// "???.." padded to `width`.
std::string unknownName(size_t width);

struct TableLookup {
    ReadResult read;
    Record table;             // the MESAS record when found (active or not)
    bool active = false;      // found and not deactivated
    std::string description;  // 30 characters, "???.." when not active
};
TableLookup lookUpTable(Store& store, std::string_view code);

struct WaiterLookup {
    ReadResult read;
    std::string name;         // 30 characters, "???.." when missing or deactivated
};
WaiterLookup lookUpWaiter(Store& store, const Decimal& code);

// The customer of fiscal id `rif`: found when on file and not marked "*"
// (its record then in `customer`).
struct CustomerLookup {
    ReadResult read;
    bool found = false;
    Record customer{layout::CLIENTES::def};
};
CustomerLookup lookUpCustomer(Store& store, std::string_view rif);

} // namespace ludramek::documents
