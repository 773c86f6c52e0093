// Storing a customer from the customer dialog and stamping it on the
// document, all in one unit of work: the customer is read again under lock
// and rewritten (its status, additional data and reserve kept) or written
// new (every byte it does not take blank); the order's or invoice's header
// is read again and gets the id (an order also its decree payment form; an
// invoice keeps the form it was stamped with).
#pragma once
#include "data/record.h"
#include <string>
#include <string_view>

namespace ludramek {

class Store;

// Invoice: a FACTURAS-T header; HistoryInvoice: a HISTORICO-T header (a
// document a Z close has moved to the history).
enum class StampTarget { None, Order, Invoice, HistoryInvoice };

struct CustomerEntry {
    // The boxes' texts (Windows-1252): id (12), name, address, e-mail, phone.
    std::string id, name, address, email, phone;
    StampTarget target = StampTarget::None;
    std::string key;       // the table (order) or the document number (invoice)
    int formaPago = 0;     // the order's decree payment form
};

// The on-screen keyboard types "_" for a space: back to blanks.
std::string underscoresAsBlanks(std::string s);

// The id as stored: 12 characters, control bytes blank.
std::string customerId(const CustomerEntry& e);

// The customer record built over `onFile` (the stored record, or a blank one
// for a new customer): "_" typed for a space becomes a blank in the id copy,
// name and address; control bytes become blanks in every field.
Record customerRecord(const CustomerEntry& e, const Record& onFile);

// "" when everything landed (`stored` then holds the customer record), else
// the message to show (nothing landed).
std::string storeCustomer(Store& store, const CustomerEntry& e, Record& stored);

} // namespace ludramek
