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
    // Whether this run of the workstation has picked up the kitchen tickets
    // left owed (forms/owed_kitchen_tickets.h writes and reads it).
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
// or an item of a call's request or answer (app/calls/; see CallBoard for
// what it reads and sets). Each name is declared once, in contextItems() or
// on one call kind.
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
    // The value in Windows-1252: text with its blanks, a number as digits
    // ("2", "150.00"), a record area's bytes.
    std::string get(const Session& s) const;
    // Sets the value from Windows-1252 text. Refuses (returning the reason,
    // changing nothing) text longer than the item and a number that is not
    // one, has a sign or too many decimals, or does not fit, and a flag or
    // code that is none of its texts.
    std::optional<std::string> set(Session& s, std::string_view value) const;
    // A value of this item as it may be printed: access keys masked.
    std::string shown(std::string_view value) const;

private:
    struct Where {
        const ItemBinding* context = nullptr;     // an item of the session itself
        const CallKind* kind = nullptr;           // else an item of this call kind:
        const ItemBinding* onRequest = nullptr;   //   on its request,
        const ItemBinding* onAnswer = nullptr;    //   on its answer (both: in-out)
    };
    SessionItem(Where w, const Field* f, std::string name) : where_(w), field_(f), name_(std::move(name)) {}
    static std::optional<SessionItem> resolve(Where w, const std::string& wanted, size_t point);
    const ItemBinding& binding() const;
    Where where_;
    const Field* field_;      // a record area's field, else nullptr
    std::string name_;
};

} // namespace ludramek
