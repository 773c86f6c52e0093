/*
 * Stores a customer and, when asked, puts its id on an order or invoice header, both inside one
 * unit of work. The stored record is read first and the new one is built over it, so what the
 * dialog does not carry keeps its value. The key is prepared the same way for the read and for the
 * write, which lets an update find its record. A failure returns its message, and the caller's
 * record is filled only after a successful commit.
 */
#include "sales/customer_store.h"
#include "data/layouts/clientes.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/pedidos_t.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"

namespace ludramek {

namespace CL = layout::CLIENTES;
namespace FT = layout::FACTURAS_T;
namespace PT = layout::PEDIDOS_T;

namespace {

constexpr const char* kNotStored = "Problemas al grabar clientes!";

// The id on the order or invoice header, in the same unit of work.
std::string stamp(Store& store, const CustomerEntry& e, std::string_view id) {
    // Both invoice targets use the FT fields below and differ only in the file, so FACTURAS-T and
    // HISTORICO-T must agree on the document number and the customer id.
    const bool invoice = e.target == StampTarget::Invoice || e.target == StampTarget::HistoryInvoice;
    const FileDef& file = e.target == StampTarget::HistoryInvoice ? layout::HISTORICO_T::def
                          : invoice                               ? FT::def
                                                                  : PT::def;
    const std::string missing = invoice
                                    ? "Problemas al actualizar el cliente en facturas títulos por no existir documento fiscal!"
                                    : "Problemas al actualizar el cliente en pedidos títulos!";
    const std::string failed = invoice ? "Problemas al actualizar el cliente en facturas títulos!"
                                       : "Problemas al actualizar el cliente en pedidos títulos!";
    auto headers = store.connect(file);
    headers->open(OpenMode::InputOutput);
    Record h(file);
    h.setText(invoice ? FT::DOCUMENTO : PT::MESA, e.key);
    const ReadResult read = readRecord(*headers, h);
    if (read.outcome == ReadOutcome::Locked) return "Documento bloqueado por otra estación!";
    if (read.outcome == ReadOutcome::Damaged) return failedReadMessage(read);
    if (!read.found()) return missing;
    if (invoice) {
        h.setText(FT::RIF_CLIENTE, id);
    } else {
        h.setText(PT::RIF_CLIENTE, id);
        h.setNum(PT::FORMA_PAGO_2602, e.formaPago);
    }
    headers->rewrite(h);
    return headers->ok() ? "" : failureMessage(*headers, failed);
}

} // namespace

std::string underscoresAsBlanks(std::string s) {
    for (char& ch : s)
        if (ch == '_') ch = ' ';
    return s;
}

// A short id is filled up with blanks: "V10000000" gets three of them.
std::string customerId(const CustomerEntry& e) { return blankControls(padRight(e.id, 12)); }

Record customerRecord(const CustomerEntry& e, const Record& onFile) {
    Record r = onFile;
    const std::string id = customerId(e);
    // The key keeps a typed "_" and its copy does not: "V_123" stays so in RIF and becomes "V 123"
    // in CEDULA. Changing the key here alone would part it from the one storeCustomer reads with.
    r.setText(CL::RIF, id);
    r.setText(CL::CEDULA, underscoresAsBlanks(id));
    r.setText(CL::NOMBRE, underscoresAsBlanks(blankControls(e.name)));
    r.setText(CL::DIRECCION, underscoresAsBlanks(blankControls(padRight(e.address, 80))));
    // An underscore can belong to an e-mail address, so it is kept here.
    r.setText(CL::EMAIL, blankControls(e.email));
    r.setText(CL::TELEFONO, blankControls(e.phone));
    return r;
}

std::string storeCustomer(Store& store, const CustomerEntry& e, Record& stored) {
    auto [work, failure] = beginWork(store);
    if (!work) return failure;
    auto customers = store.connect(CL::def);
    customers->open(OpenMode::InputOutput);
    // A missing customers file is made here and opened again, so the first customer can be stored.
    if (customers->status() == fs_status::FILE_MISSING) {
        if (makeFile(store, CL::def).failed()) return kNotStored;
        customers->open(OpenMode::InputOutput);
    }
    Record onFile(CL::def);
    onFile.setText(CL::RIF, customerId(e));
    const ReadResult read = readRecord(*customers, onFile);
    if (read.outcome == ReadOutcome::Locked) return "Cliente bloqueado por otra estación!";
    if (read.failed()) return failedReadMessage(read);
    // After a miss the customer is built over a fresh record, not over the one used for the
    // search.
    const Record customer = customerRecord(e, read.found() ? onFile : Record(CL::def));
    if (read.found()) customers->rewrite(customer);
    else customers->write(customer);
    if (!customers->ok())
        return failureMessage(*customers, read.found() ? "Problemas al actualizar clientes!" : kNotStored);
    if (e.target != StampTarget::None) {
        const std::string problem = stamp(store, e, customer.text(CL::RIF));
        if (!problem.empty()) return problem;
    }
    customers->close();
    if (!work->commit()) return failureMessage(*work, kNotStored);
    stored = customer;
    return "";
}

} // namespace ludramek
