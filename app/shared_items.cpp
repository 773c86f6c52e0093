/*
 * Keeps a table of named items with fixed sizes and kinds, holds one current value per name, and
 * ties the members of an opening form to those values. Incoming text is brought to the item's
 * fixed form by `held` and stored in a cell, which is made on first use and then shared by the
 * members attached to it. When a form opens, `boundItems` deals with the call's request and answer
 * first and the form's own items after them, since the second step depends on what the first one
 * bound. Within each step a member's value is written to its item before the member is attached.
 * `disagreement` later checks that list against the session.
 */
#include "app/shared_items.h"

#include "app/form_object.h"
#include "app/session.h"
#include "app/shared_member.h"

#include "data/decimal.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "data/record.h"

namespace ludramek {

namespace {

// A number of `digits` digits, `decimals` after the point, without sign.
std::optional<Decimal> parseNumber(std::string_view v, int digits, int decimals) {
    // The bound is ten to the power of `digits`, compared below with the value counted in its
    // smallest decimal unit. With 4 digits and 2 decimals it is 10000: 99.99 counts 9999 units and
    // passes, 100 counts 10000 and is refused.
    Decimal::Int limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    const auto d = Decimal::parse(v);
    // The parse result is tested first because the other tests dereference it. Surplus decimals
    // are refused, not rounded: with 2 decimals, 1.234 truncates to 1.23, which differs from the
    // value.
    if (!d || d->isNegative() || d->truncated(decimals) != *d || d->unitsAt(decimals) >= limit) return std::nullopt;
    // Rescaling gives equal numbers one spelling, so 2.5 in an item of 3 decimals becomes 2.500
    // and held values can be compared as text.
    return d->withScale(decimals);
}

} // namespace

std::optional<std::string> SharedItem::refuses(std::string_view value) const {
    switch (kind) {
    case Kind::Text:
        // The length is counted in bytes, trailing blanks included, and a text of exactly `size`
        // bytes still fits.
        if (value.size() > size_t(size)) return "longer than " + std::to_string(size) + " characters";
        return std::nullopt;
    case Kind::Number:
        // `held` uses the same parser, so a number accepted here is not replaced by zero there.
        if (parseNumber(value, size, decimals)) return std::nullopt;
        if (decimals == 0) return "expects a number of up to " + std::to_string(size) + " digits without sign";
        // `size` includes the decimals, so an item of 13 digits with 2 decimals reports 11 digits
        // and 2 decimals.
        return "expects a number of " + std::to_string(size - decimals) + " digits and " + std::to_string(decimals) +
               " decimals at most, without sign";
    case Kind::Area: {
        // A blank record is built just to learn the layout's length in bytes. Shorter values are
        // accepted.
        const size_t length = Record(*layout).bytes().size();
        if (value.size() > length) return "longer than the record's " + std::to_string(length) + " bytes";
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Reports nothing when a value does not fit: a long text is cut and an unusable number becomes
// zero. Callers that must tell the user about a bad value have to ask `refuses` first.
std::string SharedItem::held(std::string_view value) const {
    switch (kind) {
    case Kind::Text: {
        std::string out(value.substr(0, size_t(size)));
        // The fill keeps a text item at one constant length, which is what lets `TextCell`
        // overwrite its bytes in place.
        out.resize(size_t(size), ' ');
        return out;
    }
    case Kind::Number: {
        // An empty value is read as "0", so a number item declared without a start value begins at
        // zero, written with its decimals.
        const auto d = parseNumber(value.empty() ? "0" : value, size, decimals);
        return (d ? *d : Decimal(0, decimals)).toString();
    }
    case Kind::Area: {
        Record r(*layout);
        // An empty value leaves the new record blank, as `startValue` needs, because record areas
        // are declared with an empty start.
        if (!value.empty()) r.assign(value);
        return std::string(r.bytes());
    }
    }
    // Reached only if `kind` is none of the three enumerators; the text then passes through
    // unchanged.
    return std::string(value);
}

// The sizes and kinds are those the items always had: codes, flags and keys
// are text (a one-digit switch as well: it may hold a blank), counts and
// amounts are numbers.
const std::vector<SharedItem>& sharedItems() {
    // Built once, on the first call, and constant afterwards, so the address of an entry stays
    // valid. Cells keep references to entries and bindings are compared by item address, so an
    // item must be used through its entry here and not through a copy.
    static const std::vector<SharedItem> items = {
        // The session context (the Session's own members).
        areaItem("REG-EMP-PAR", layout::EMPRESAS::def, "the company record (EMPRESAS) of the run"),
        areaItem("REG-USR-PAR", layout::USUARIOS::def, "the logged-in user (USUARIOS) and his rights"),
        areaItem("REG-07-PAR", layout::CAJAS::def, "the workstation's cash box (CAJAS)"),
        areaItem("REG-IVA-PAR", layout::TASASIVA::def, "the tax rates in force (TASASIVA)"),
        textItem("FECHA-SISTEMA", 8, "today, YYYYMMDD: set at the start, again by an invoice and by the floor map"),
        textItem("CONFIGURACIONLOCAL", 35, "the workstation's local configuration, one letter a setting"),
        textItem("CAMPO", 80, "the pictures folder; the picture names are written after it"),
        numberItem("TAMANO-CAMPO", 2, 0, "where in CAMPO a picture name goes (1 + the folder's length)"),
        textItem("USUARIO-QUE-AUTORIZA", 30, "the last authorizer of the run: the logged-in user, then the last "
                                             "authorization's"),
        numberItem("IVA-DECRETO-2602", 4, 2, "the decree rate in force"),
        textItem("REFERENCIA-07", 10, "the document last invoiced, printed, paid or chosen: its cash box and number"),

        // The table, the order and its lines.
        textItem("MESA-LECTURA", 20, "the table being worked on"),
        areaItem("REG-08-PAR", layout::MESAS::def, "the current table's record (MESAS)"),
        textItem("MESONERO-LECTURA", 3, "the waiter being worked on (MESONEROS.CODIGO)"),
        numberItem("AMBIENTE-TRABAJO", 9, 0, "the dining area a floor map showed last, 1 to 6", "1"),
        textItem("MESA-DESTINO-LECTURA", 20, "the table an order or its lines move to"),
        numberItem("SILLAS", 1, 0, "the seats a table is split into, or the seat chosen"),
        textItem("SALIR-ESCOGER-SILLA", 2, "\"SI\": the seat choice was left"),
        textItem("ORIGEN-OPCIONES", 20, "where the options menu was opened from: \"DESDE MESAS\", \"DESDE PEDIDOS\""),
        textItem("PEDIDO-ELIMINADO", 1, "\"1\": the options menu cancelled the order"),
        textItem("MESONERO-CAMBIADO", 2, "\"SI\": the options menu changed the waiter"),
        textItem("DESCUENTO-APLICADO", 2, "\"SI\": the total discount changed lines"),
        numberItem("CANTIDAD-DEFECTO", 8, 3, "the quantity of the next line", "1"),
        textItem("AGREGAR-PRODUCTO", 2, "\"NO\": the quantity dialog adds nothing"),
        textItem("QUITAR-PORCENTAJE", 1, "\"1\": the next line goes without service charge"),
        textItem("NRO-PRECIO-DEFECTO", 1, "the price level of the next lines, 1 to 3", "1"),
        numberItem("PRECIO-LECTURA", 13, 2, "the price typed for the next line"),
        textItem("PRODUCTO-COMENTARIO", 50, "the comment typed for the next line"),
        numberItem("RENGLON-REPETIR", 3, 0, "the line to repeat (0: none)"),
        textItem("VIENE-CON-ENTER", 1, "\"1\": the product code came with Enter"),
        textItem("PRODUCTO-CON-ENTER", 30, "the product code typed, the product look-up's filter"),
        areaItem("REG-ANULACION", layout::PEDIDOS_R::def,
                 "the order line removed (PEDIDOS-R), its reason in MOTIVO, for the voided-line tickets"),
        textItem("CAJA-LECTURA", 2, "the cash box the kitchen and voided-line tickets print for", "00"),
        textItem("TIPO-FACTURA", 1, "the kind of document handed to a printing form: to the kitchen tickets \"3\" "
                                    "the invoice REFERENCIA-07, else the table's order; to the document forms \"9\", "
                                    "\"P\", \"N\" the cash box whose format prints, else the document's own"),

        // The look-ups, the keypad and the pickers.
        textItem("PRODUCTO-TRAIDO", 20, "the product code a look-up chose"),
        textItem("CLIENTE-TRAIDO", 12, "the customer a look-up chose, or whose debts are paid (CLIENTES.RIF)"),
        textItem("MESA-TRAIDO", 20, "the table a look-up chose"),
        textItem("MESONERO-TRAIDO", 3, "the waiter a look-up chose"),
        textItem("CODIGO-DEFECTO", 15, "the code typed on the keypad; blanks when it was left"),
        textItem("FECHA-LECTURA", 8, "the date picker's date, YYYYMMDD", "00000000"),

        // The authorizations.
        textItem("TIPO-AUTORIZACION", 60, "the operation a supervisor's key must grant"),
        textItem("AUTORIZACION", 2, "\"SI\": the supervisor's key granted it"),
        textItem("AUTORIZACIONMESONERO", 2, "\"SI\": the waiter proved himself with his key"),

        // Documents, payment and customers.
        textItem("TIPO-FISCAL", 1, "what a fiscal printing form prints: \"1\" an invoice, else a credit note"),
        textItem("DOCUMENTO-A-CANCELAR", 10, "the document the payment screen settles"),
        textItem("ORIGEN-CANCELACION", 20, "where the payment screen was opened from: \"ESCOGER MESA\", \"PEDIDO\""),
        textItem("DOCUMENTO-PAGADO", 2, "\"SI\": the payment settled the document"),
        numberItem("MONTO-VUELTO-LEC", 13, 2, "the change of the last payment"),
        textItem("DOCUMENTO-FISCAL", 10, "the invoice generated, or stamped with the customer"),
        textItem("DATOS-CLIENTE-LEC", 1, "\"1\": the generated invoice's cash box asks for the customer's data"),
        textItem("RESPUESTA-FISCAL", 1, "\"1\": the fiscal printer is ready"),
        areaItem("IMPRESORAS", layout::IMPRESORAS::def, "the printer record (IMPRESORAS) the designer export goes to"),
        textItem("ACTUALIZACION-CLIENTE", 8, "which record the customer dialog stamps: \"PEDIDO\", \"FACTURA\", "
                                             "\"HISTORIA\"; else none"),
        textItem("FORMA-PAGO-2602", 1, "how the customer pays, for the decree: \"1\" electronic, \"2\" cash, else none"),
        textItem("ACTIVA-2602", 1, "\"1\": decree rates for the order"),
        areaItem("CLIENTES", layout::CLIENTES::def, "the customer record (CLIENTES) the customer dialog stored"),
        textItem("TIPO-CONSULTA", 20, "what the document query does: \"ANULAR DOCUMENTO\", \"REIMPRIMIR DOCUMENTO\"; "
                                      "else either"),

        // Receivables, cash count, close and reports.
        textItem("CAJA-GLOBAL-EXTERNAL", 2, "the cash box a report, a receivable payment or a close works on", "00"),
        textItem("NOMBREPAGADOR", 80, "the name of the customer paying his debts"),
        textItem("ARREGLO-PAGO", 10100, "the debts the receivables payment settles: three tables of 100 entries"),
        textItem("TIPO-CIERRE", 20, "the close asked for: \"CORTE X\", \"CORTE Z\""),
        textItem("IMPRESORA-PARA-CORTESXZ", 2, "the printer of the fiscal X and Z reports until a cash box is chosen"),
        textItem("ORIGENREPORTEVDOCUMENTOS", 20, "\"CIERRE DE CAJA\": the document sales report runs as a batch"),
        textItem("ORIGENREPORTEVPRODUCTOS", 20, "\"CIERRE DE CAJA\": the product sales report runs as a batch"),
        textItem("EXISTE-REGISTRO", 1, "\"1\": the last look-up found its record"),

        // What the screens that keep them own while they are open.
        numberItem("INDICE-TEXTO", 2, 0, "the amount box the keypad writes into"),
        numberItem("INDICE-ADICIONAL", 2, 0, "the extra box the keypad writes into"),
        numberItem("INDICE-DIVISA1", 2, 0, "the payment slot of foreign currency 1"),
        numberItem("INDICE-DIVISA2", 2, 0, "the payment slot of foreign currency 2"),
        textItem("DIVISAS1-MANUAL", 2, "\"SI\": the amount in the currency-1 slot was typed in that currency"),
        textItem("DIVISAS2-MANUAL", 2, "\"SI\": the amount in the currency-2 slot was typed in that currency"),
        numberItem("NUMERO-FORMAS-PAGO", 2, 0, "the payment slots in use"),
        textItem("ENTER-TOTALIZADO", 2, "\"SI\": the Enter button already recomputed the totals"),
        textItem("TECLADO-PANTALLA", 2, "\"SI\": the active box's last character came from the on-screen keypad"),
    };
    return items;
}

// The match is exact, case included, and the search goes through the table in order, so if a name
// were declared twice the first entry would win.
const SharedItem* sharedItem(std::string_view name) {
    for (const SharedItem& i : sharedItems())
        if (i.name == name) return &i;
    return nullptr;
}

namespace {

// The value of a text or number item. A write of the size the value has
// (every write of a text item) puts its bytes in place: a view of the value
// taken before stays valid and reads what was written.
class TextCell final : public ValueCell {
public:
    // The cell begins with the held start value, so a text item has its full length before its
    // first write.
    explicit TextCell(const SharedItem& item) : item_(item), value_(item.startValue()) {}
    std::string_view text() const override { return value_; }
    void write(std::string_view value) override {
        // The new text is built completely before `value_` is touched, so `value` may itself be a
        // view into this cell.
        const std::string held = item_.held(value);
        // Equal lengths are copied into the existing buffer, which keeps earlier views valid. A
        // number can change length, as from "9" to "12"; the assignment may then move the buffer,
        // and views taken before must not be used.
        if (held.size() == value_.size()) held.copy(value_.data(), held.size());
        else value_ = held;
    }

private:
    // A reference, not a copy: the item must outlive the cell, as the entries of `sharedItems` do.
    const SharedItem& item_;
    std::string value_;
};

// The record of a record area.
class AreaCell final : public ValueCell {
public:
    // Needs an item with a layout, since the pointer is dereferenced here. The record starts
    // blank.
    explicit AreaCell(const SharedItem& item) : item_(item), record_(*item.layout) {}
    std::string_view text() const override { return record_.bytes(); }
    // Passing through `held` means that writing an empty value blanks the record.
    void write(std::string_view value) override { record_.assign(item_.held(value)); }
    // Gives direct access to the cell's record, so a `Shared<Record>` member can change single
    // fields without going through `write`.
    Record* record() override { return &record_; }

private:
    const SharedItem& item_;
    Record record_;
};

} // namespace

// Defined here because the header only forward-declares `ValueCell`, and destroying the map's
// `unique_ptr` values needs the complete type.
SharedValues::SharedValues() = default;
SharedValues::~SharedValues() = default;

// Reading an item that has no cell yet returns its start value without making one, which keeps
// this method const. The result is a copy, unaffected by later writes.
std::string SharedValues::get(const SharedItem& item) const {
    const auto it = cells_.find(item.name);
    return it == cells_.end() ? item.startValue() : std::string(it->second->text());
}

// Makes the cell if the item has none yet. A value that does not fit is not reported here but cut
// or zeroed by `held`.
void SharedValues::put(const SharedItem& item, std::string_view value) { cell(item).write(value); }

// The returned reference stays good while other items are added, because the map holds pointers
// and the cells themselves do not move. Attached members keep this address, so they must be
// detached before the `SharedValues` object is destroyed.
ValueCell& SharedValues::cell(const SharedItem& item) {
    // The map's transparent comparison looks the name up as a view; a `std::string` key is built
    // only when a cell is inserted.
    auto it = cells_.find(item.name);
    if (it == cells_.end()) {
        std::unique_ptr<ValueCell> made;
        if (item.kind == SharedItem::Kind::Area) made = std::make_unique<AreaCell>(item);
        else made = std::make_unique<TextCell>(item);
        it = cells_.emplace(std::string(item.name), std::move(made)).first;
    }
    return *it->second;
}

namespace {

// The list keeps plain pointers to the binding and the owner, so both must outlive it.
void attach(Session& s, std::vector<BoundItem>& bound, const ItemBinding& b, void* owner) {
    b.attach(owner, s.cell(*b.item));
    bound.push_back({&b, owner});
}

// The items of `slot`'s kind: a typed call's request moves its items as the
// call is made (opened by name, the request takes them as they stand); the
// request and the answer are attached.
void attachSlot(Session& s, std::vector<BoundItem>& bound, CallSlot& slot, OpenedBy opened) {
    for (const ItemBinding& b : slot.kind().requestItems) {
        // Must come before the attach: once attached, `b.get` would read the item's present value,
        // and what the caller put in the request would be lost.
        if (opened == OpenedBy::Call) writeValue(s, *b.item, b.get(slot.request()));
        attach(s, bound, b, slot.request());
    }
    // Answers are attached without a write. They come after the requests, so an item that is in
    // both starts its answer from the value the request has just written.
    for (const ItemBinding& b : slot.kind().answerItems) attach(s, bound, b, slot.answer());
}

} // namespace

std::vector<BoundItem> boundItems(Session& s, Form& f, CallSlot* slot, OpenedBy opened) {
    std::vector<BoundItem> bound;
    // Goes first so that `bound` already lists the request's items when `requested` searches it
    // below.
    if (slot) attachSlot(s, bound, *slot, opened);
    // An item its request moved as the call was made is not set again by
    // the opening: the screen's opening takes it from the request.
    auto requested = [&](const ItemBinding& own) {
        // Checking the owner tells a request binding from an answer binding of the same item; an
        // item bound only by the answer can still be set by the opening. Request items count here
        // in both ways of opening.
        for (const BoundItem& b : bound)
            if (b.binding->item == own.item && slot && b.owner == slot->request()) return true;
        return false;
    };
    const Form::KeptItems own = f.keptItems();
    if (own.items)
        for (const ItemBinding& b : *own.items) {
            // With the item at "05" and the member at "00", `Set` writes "00" to the item, while
            // any other mode leaves "05" for the member to read once attached. As with requests,
            // the write has to precede the attach.
            if (b.atOpening == ItemBinding::AtOpening::Set && !requested(b)) writeValue(s, *b.item, b.get(own.owner));
            attach(s, bound, b, own.owner);
        }
    return bound;
}

// Stops at the first binding that fails, testing attachment before values so that the message
// names the more basic cause.
std::optional<std::string> disagreement(Session& s, const std::vector<BoundItem>& items) {
    for (const BoundItem& i : items) {
        const ItemBinding& b = *i.binding;
        const ValueCell* at = b.attachedTo(i.owner);
        if (!at) return std::string(b.name()) + " is detached: it keeps a value of its own";
        // Compares addresses, so a member tied to another cell is reported even when both cells
        // hold equal text.
        if (at != &s.cell(*b.item)) return std::string(b.name()) + " is attached to a value not its item's";
        // As the member reads the value back (a value its codes do not
        // know it cannot read back at all).
        const std::string value = valueOf(s, *b.item);
        // The member's text goes through `held` to get the item's own spelling; otherwise "1"
        // would differ from "1.000" in an item of 3 decimals.
        const std::string member = b.item->held(b.get(i.owner));
        std::string shown;
        // `shows` has to run first, as it fills `shown`. When it returns true the difference is
        // accepted; otherwise the member must match `shown`, not the raw value.
        if (!b.shows(value, shown) && member != shown)
            return std::string(b.name()) + " does not show its value: it reads \"" + member + "\", the value is \"" +
                   value + "\"";
    }
    return std::nullopt;
}

const ItemBinding* innermostBinding(const std::vector<Form*>& open, std::string_view name) {
    // The innermost form is last in `open`, hence the reverse walk. Within one form its own items
    // win over the answer, and the answer over the request.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        Form& f = **it;
        if (const ItemBinding* b = f.keptItems().find(name)) return b;
        CallSlot* call = f.callSlot();
        // A form without a call has no request or answer to search, so the walk goes on to the
        // form beneath it.
        if (!call) continue;
        if (const ItemBinding* b = bindingNamed(call->kind().answerItems, name)) return b;
        if (const ItemBinding* b = bindingNamed(call->kind().requestItems, name)) return b;
    }
    return nullptr;
}

} // namespace ludramek
