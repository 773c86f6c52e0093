// The session context: what lasts the whole run of a workstation (the
// company, the user, the cash box, the tax rates, the date, the local
// configuration, the run's counters), each item with its fixed size in bytes,
// and the value of every other shared item (app/shared_items.h): what a form
// opened by name reads, and what the forms answered last.
#pragma once
#include "app/call.h"
#include "app/items.h"
#include "app/shared_items.h"
#include "data/decimal.h"
#include "data/record.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Form;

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
    // and credit notes left owed (forms/common/owed_pickup.h writes and
    // reads it).
    bool owedPrintsPickedUp = false;
    // The audit counter of order cancels: added to the hundredths of each
    // cancel's audit record; 0 when the program starts, 999 is followed by 0.
    int auditCounter = 0;

    // The shared items that are not members above: one value each, where
    // the forms that bind them read and write them.
    SharedValues shared;

    // The cell of `item`: a context item's over its member above, else the
    // shared value's (app/shared_member.h).
    ValueCell& cell(const SharedItem& item);

private:
    std::map<std::string_view, std::unique_ptr<ValueCell>> contextCells_;
};

// The items of the run-long context, one binding each over its member.
const std::vector<ItemBinding>& contextItems();

// A shared item by its name, for scripts and diagnostics: an item of the
// context ("FECHA-SISTEMA"), a record area ("REG-USR-PAR", its bytes) or a
// field of one ("REG-USR-PAR.NOMBRE", by the record's layout), an item a call
// kind reads or answers (app/calls/), or one a screen keeps as its own
// (INDICE-TEXTO). Its one value is what the last step that moved it moved:
// the session's value (a context item's member, else its shared value),
// which every open form that binds it reads (app/shared_items.h).
class SessionItem {
public:
    // nullopt when no item has that name (matched in capitals).
    static std::optional<SessionItem> find(std::string_view name);
    // The same with the call kinds `kinds` in place of the system's (tests).
    static std::optional<SessionItem> find(std::string_view name, const std::vector<const CallKind*>& kinds);
    // Every item the context or a call kind has, record areas by their own names.
    static std::vector<std::string> names();

    const std::string& name() const { return name_; }
    // The shared item's own name: for a record area's field, the area's.
    std::string_view itemName() const { return item_->name; }
    // Numbers (counts, amounts, numeric fields): values compare as numbers.
    bool numeric() const;
    // An access key, or a record area holding one: print it through shown().
    bool secret() const;
    // Whether something reads it: the context, or a form opened by name.
    // False for an item only answered, or only kept by a screen.
    bool settable() const;
    // The forms that answer it ("FRMCANTIDAD, FRMAUTORIZACION"), for messages.
    std::string answeredBy() const;
    // Why it has no value among the open forms `open`: an item only a
    // screen keeps as its own (INDICE-TEXTO), and none that does is open;
    // nullopt when it has one.
    std::optional<std::string> unheld(const std::vector<Form*>& open) const;
    // The one value in Windows-1252: text with its blanks, a number as
    // digits ("2", "150.00"), a record area's bytes.
    std::string get(const Session& s) const;
    // Sets the one value from Windows-1252 text, as the innermost open form
    // that binds it reads it back (a flag's "SI", a code's text): every
    // open form sees it at once. Refuses (returning the reason, changing
    // nothing) an item nothing reads and no open form binds, an item only a
    // screen keeps when none that does is open, and a value that does not
    // fit the item: text longer than it, a number that is not one, has a
    // sign or too many digits or decimals, a field its record refuses, a
    // code the innermost form that binds it does not know.
    std::optional<std::string> set(Session& s, std::string_view value, const std::vector<Form*>& open = {}) const;
    // A value of this item as it may be printed: access keys masked.
    std::string shown(std::string_view value) const;

private:
    SessionItem() = default;
    // Neither the context nor a call kind has it: only a screen keeps it.
    bool onlyKept() const { return !context_ && readers_.empty() && answerers_.empty(); }
    const SharedItem* item_ = nullptr;       // its declaration
    const ItemBinding* context_ = nullptr;   // the context's member, else the shared value
    std::vector<const CallKind*> readers_, answerers_;
    const Field* field_ = nullptr;           // a record area's field, else nullptr
    std::string name_;
};

// The one value of `item`: the context's member, else the session's shared
// value.
std::string valueOf(const Session& s, const SharedItem& item);
// Writes a value that fits `item` where the session keeps it.
void writeValue(Session& s, const SharedItem& item, std::string_view value);
// Whether `item` is one of the context's (contextItems()).
bool isContextItem(const SharedItem& item);

// As a caller sets the shared items before it opens a form of kind C by name
// (tests, tools): each item C's request reads takes its value from `request`.
void giveRequest(Session& s, const CallSlot& slot);
template <Call C>
void presetItems(Session& s, typename C::Request request) {
    giveRequest(s, Slot<C>(std::move(request)));
}

} // namespace ludramek
