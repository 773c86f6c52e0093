// The stock movements of invoice lines: the recipe movement (one OPERACIONES
// record per recipe item found in INVENTARIOS, and that item's stock
// lowered) and the product's own stock. Called inside the invoice's unit of
// work; any failure throws InvoiceFailure (the whole invoice is refused) and
// a record held by another workstation throws RecordsBusy.
#pragma once
#include "data/record.h"
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ludramek {

class RecordFile;
class Store;
struct Station;

// A step of the invoice failed; what() is the message for the user.
struct InvoiceFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A record the invoice needs is held by another workstation: the invoice is
// tried again from the start.
struct RecordsBusy : std::runtime_error {
    RecordsBusy() : std::runtime_error("records held by another workstation") {}
};

// Which movements the workstation makes (company and cash-box switches).
struct StockSwitches {
    bool recipes = false;        // MANEJA-INVENTARIO and MUEVE-INVENTARIO, not SIN-MOVIMIENTO-INVENTARIO
    bool productStock = false;   // EXISTENCIA-EN-PRODUCTOS
    static StockSwitches of(const Station& s);
};

class StockMovements {
public:
    // Opens PRODUCTOS, INVENTARIOS and OPERACIONES for input-output.
    StockMovements(Store& store, StockSwitches switches, bool wantLockHours);
    ~StockMovements();

    // Readies the reads of the products of `invoiceLines` (their holds and
    // records taken together); what it cannot ready is read line by line.
    void readAhead(const std::vector<Record>& invoiceLines);
    // Moves the stock of one invoice line written with date `fecha`.
    void moveLine(const Record& invoiceLine);
    // The largest lock hours of the products moved so far.
    int largestLockHours() const { return lockHours_; }
    int movementsWritten() const { return sequence_; }

private:
    bool readProduct(const Record& invoiceLine, Record& product);
    void moveRecipe(const Record& invoiceLine, const Record& product);
    void lowerProductStock(const Record& invoiceLine, Record& product);
    StockSwitches switches_;
    bool wantLockHours_;
    std::unique_ptr<RecordFile> productos_, inventarios_, operaciones_;
    int sequence_ = 0;
    int lockHours_ = 0;
};

// A read or write status: "99" throws RecordsBusy, any other failure
// InvoiceFailure(message); an invalid key returns false when `missingIsOk`.
bool checked(const RecordFile& f, const std::string& message, bool missingIsOk = false);

} // namespace ludramek
