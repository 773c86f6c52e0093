// The session context: what lasts the whole run of a workstation (the
// company, the user, the cash box, the tax rates, the date, the local
// configuration, the run's counters), each item with its fixed size in bytes,
// and the calls board (app/call.h): the presets and last answers of the typed
// calls between screens, which scripts name by the items of each kind.
#pragma once
#include "app/call.h"
#include "app/items.h"
#include "data/decimal.h"
#include "data/record.h"
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

struct Session {
    Session();
    ~Session();

    // The records of the run, with their files' layouts.
    Record regEmpPar;   // REG-EMP-PAR (EMPRESAS, 3422): the company
    Record regUsrPar;   // REG-USR-PAR (USUARIOS, 643): the logged-in user
    Record reg07Par;    // REG-07-PAR (CAJAS, 1209): the workstation's cash box
    Record regIvaPar;   // REG-IVA-PAR (TASASIVA, 537): the tax rates
    bool empresaLoaded = false;      // the company record was read at the start

    Item<8> fechaSistema;            // FECHA-SISTEMA YYYYMMDD
    Item<35> configuracionLocal;     // CONFIGURACIONLOCAL
    Item<80> campo;                  // CAMPO: picture folder + file name
    int tamanoCampo = 1;             // TAMANO-CAMPO
    Item<30> usuarioQueAutoriza;     // USUARIO-QUE-AUTORIZA: the last authorizer of this run
    Decimal ivaDecreto2602{0, 2};    // IVA-DECRETO-2602: the decree rate in force
    // REFERENCIA-07: the document last invoiced, printed, paid or chosen
    // here (order kitchen tickets print its digits, pre-bills its last two).
    Item<10> referencia07;
    Item<6> horaEntrada;             // the last entry-time product (HHMMSS, whole run)
    // What the step under way has kept in the records once its unit of work
    // committed, while the printing that follows it runs: a store fault met
    // then is told with it (forms/common/read_problem.h, KeptWork); empty
    // otherwise.
    std::string workKept;
    // Whether this run of the workstation has picked up the kitchen tickets
    // left owed (forms/common/owed_kitchen_tickets.h writes and reads it).
    bool owedTicketsPickedUp = false;
    // The audit counter of order cancels: added to the hundredths of each
    // cancel's audit record; 0 when the program starts, 999 is followed by 0.
    int auditCounter = 0;

    // Presets and last answers of the calls: scripts, tests and tools only.
    CallBoard calls;
};

// The items of the run-long context, one binding each with its meaning:
// what scripts name besides the items of the calls (app/calls/).
const std::vector<ItemBinding>& contextItems();

// An item by the name the system gives it, for scripts and diagnostics: an
// item of the context ("FECHA-SISTEMA"), a record area ("REG-USR-PAR", its
// bytes) or a field of one ("REG-USR-PAR.NOMBRE", by the record's layout),
// or an item of the calls (app/calls/): each kind declares the items its
// form reads (on its request) and answers (on its answer). A name may be
// declared by the context and by kinds, and by several kinds, once by each:
// MESA-LECTURA is read by every form that works on a table, and the forms
// opened by name that read REFERENCIA-07 read the context's.
//
// Setting it sets the context's item, or else presets every kind that reads
// it (the request the next form of that kind opened by name gets; an in-out
// item is its last answer too), as a caller sets the one shared item before
// it opens a form: a kind whose codes do not take the value keeps its own
// (TIPO-FACTURA: "2" is for the kitchen tickets, "1" for the documents). An
// item only answered is read, never set: no form opened by name reads it.
//
// Reading it reads the context's item, else the innermost open call of a
// kind that declares it (its answer so far, or its request), else the
// newest written of the presets and last answers of those kinds.
class SessionItem {
public:
    // nullopt when no item has that name (matched in capitals).
    static std::optional<SessionItem> find(std::string_view name);
    // The same with the call kinds `kinds` in place of the system's (tests).
    static std::optional<SessionItem> find(std::string_view name, const std::vector<const CallKind*>& kinds);
    // Every item, record areas by their own names.
    static std::vector<std::string> names();

    const std::string& name() const { return name_; }
    // Numbers (counts, amounts, numeric fields): values compare as numbers.
    bool numeric() const;
    // An access key, or a record area holding one: print it through shown().
    bool secret() const;
    // Whether setting it reaches what a form reads: an item of the context
    // or of a request. False for an item only answered.
    bool settable() const;
    // The forms that answer it ("FRMCANTIDAD, FRMAUTORIZACION"), for messages.
    std::string answeredBy() const;
    // The value in Windows-1252: text with its blanks, a number as digits
    // ("2", "150.00"), a record area's bytes.
    std::string get(const Session& s) const;
    // Sets the value from Windows-1252 text. Refuses (returning the reason,
    // changing nothing) an item only answered, and a value that no place
    // takes: text longer than the item, a number that is not one, has a sign
    // or too many decimals, or does not fit, a flag or code that is none of
    // its texts.
    std::optional<std::string> set(Session& s, std::string_view value) const;
    // A value of this item as it may be printed: access keys masked.
    std::string shown(std::string_view value) const;

private:
    // A kind that declares the item: on its request, its answer, or both.
    struct Place {
        const CallKind* kind = nullptr;
        const ItemBinding* onRequest = nullptr;
        const ItemBinding* onAnswer = nullptr;
    };
    SessionItem() = default;
    const ItemBinding& binding() const;
    std::string read(const ItemBinding& b, const void* owner) const;
    std::optional<std::string> write(const ItemBinding& b, void* owner, std::string_view value) const;
    const ItemBinding* context_ = nullptr;   // an item of the session itself
    std::vector<Place> places_;              // else the kinds that declare it
    const Field* field_ = nullptr;           // a record area's field, else nullptr
    std::string name_;
};

// A form opened by name and the context: every item of its kind that the
// context also has (REFERENCIA-07, USUARIO-QUE-AUTORIZA) is the one shared
// item. Its request and its answer start with the context's values; what it
// answered goes back to the context (unchanged when the form wrote none).
void fromContext(const Session& s, CallSlot& slot);
void toContext(Session& s, const CallSlot& slot);

} // namespace ludramek
