/*
 * Keeps the value of every shared item of a run and finds items by name. An item bound in
 * contextItems() lives in a Session member and any other in the session's shared values, so
 * valueOf, writeValue and cell all look in that table first and fall back to the shared store.
 * SessionItem::find turns a name into a declaration plus the call kinds that read or answer it.
 * get and set then work on whichever Session they are given, and set runs its checks before its
 * single write.
 */
#include "app/session.h"

#include "app/calls/all_calls.h"
#include "app/form_object.h"
#include "app/item_builders.h"
#include "app/shared_member.h"

#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "data/json_records.h"
#include "data/store.h"
#include "data/text1252.h"

#include <algorithm>
#include <cctype>

namespace ludramek {

// Every item starts in a state safe to use before the start form fills it:
// records blank with zero numeric fields, text items blank, numeric items
// zero digits, money zero, and TAMANO-CAMPO 1 (a picture name written at the
// start of a blank CAMPO).
Session::Session()
    : regEmpPar(layout::EMPRESAS::def),
      regUsrPar(layout::USUARIOS::def),
      reg07Par(layout::CAJAS::def),
      regIvaPar(layout::TASASIVA::def) {
    fechaSistema = "00000000";
}

Session::~Session() = default;

// Built on the first call and kept until the program ends, so the binding pointers held by
// SessionItem and the references held by ContextCell stay valid.
const std::vector<ItemBinding>& contextItems() {
    using S = Session;
    using items_detail::bindOwn;
    auto area = [](std::string_view name, Record S::*m) {
        const SharedItem& i = Declared(name).item;
        return bindOwn(i, m, areaConversion(*i.layout));
    };
    // N is deduced from the member, so the conversion takes the size of the Item it serves.
    auto text = []<size_t N>(std::string_view name, Item<N> S::*m) {
        return bindOwn(Declared(name).item, m, textConversion<N>());
    };
    static const std::vector<ItemBinding> table = {
        area("REG-EMP-PAR", &S::regEmpPar),
        area("REG-USR-PAR", &S::regUsrPar),
        area("REG-07-PAR", &S::reg07Par),
        area("REG-IVA-PAR", &S::regIvaPar),
        text("FECHA-SISTEMA", &S::fechaSistema),
        text("CONFIGURACIONLOCAL", &S::configuracionLocal),
        text("CAMPO", &S::campo),
        bindOwn(Declared("TAMANO-CAMPO").item, &S::tamanoCampo, countConversion()),
        text("USUARIO-QUE-AUTORIZA", &S::usuarioQueAutoriza),
        bindOwn(Declared("IVA-DECRETO-2602").item, &S::ivaDecreto2602, numberConversion(2)),
        text("REFERENCIA-07", &S::referencia07),
    };
    return table;
}

namespace {

// A context item's value: its member of the Session.
class ContextCell final : public ValueCell {
public:
    ContextCell(const ItemBinding& binding, Session& s) : binding_(binding), session_(s) {}
    // The member's value as held. A text is read in the member's own bytes,
    // which a view reads as they are written; a view of a number or a record
    // reads it as it was when read, until its value changes (the same bytes
    // are never put in a new buffer).
    std::string_view text() const override {
        if (binding_.ownText) return binding_.ownText(&session_);
        const std::string now = binding_.get(&session_);
        if (now != shown_) shown_.assign(now);
        return shown_;
    }
    void write(std::string_view value) override { binding_.set(&session_, value); }
    Record* record() override { return binding_.record ? &binding_.record(&session_) : nullptr; }

private:
    const ItemBinding& binding_;
    // Stays right for the cell's whole life: the Session owns the cell and can be neither copied
    // (its map holds unique_ptrs) nor moved.
    Session& session_;
    mutable std::string shown_;
};

} // namespace

// A context item's cell is made on first request and reused afterwards, so repeated calls return
// the same object and its address does not change as other cells are added.
ValueCell& Session::cell(const SharedItem& item) {
    const ItemBinding* c = bindingNamed(contextItems(), item.name);
    if (!c) return shared.cell(item);
    // The map keeps only a view of its key, so the key comes from the binding in the static table
    // and not from the caller's item.
    auto it = contextCells_.find(c->name());
    if (it == contextCells_.end()) it = contextCells_.emplace(c->name(), std::make_unique<ContextCell>(*c, *this)).first;
    return *it->second;
}

namespace {

std::string upperName(std::string_view name) {
    std::string wanted(name);
    // toupper is undefined for negative values other than EOF; the cast keeps bytes above 127,
    // such as accented Windows-1252 letters, in range.
    for (char& c : wanted) c = char(std::toupper(static_cast<unsigned char>(c)));
    return wanted;
}

} // namespace

std::string valueOf(const Session& s, const SharedItem& item) {
    if (const ItemBinding* c = bindingNamed(contextItems(), item.name)) return c->get(&s);
    return s.shared.get(item);
}

void writeValue(Session& s, const SharedItem& item, std::string_view value) {
    if (const ItemBinding* c = bindingNamed(contextItems(), item.name))
        c->set(&s, value);
    else
        s.shared.put(item, value);
}

bool isContextItem(const SharedItem& item) { return bindingNamed(contextItems(), item.name) != nullptr; }

std::optional<SessionItem> SessionItem::find(std::string_view name) { return find(name, allCallKinds()); }

// Splits at the first point: "reg-usr-par.nombre" is put in capitals, the point is at 11, own is
// "REG-USR-PAR" and the field looked up is "NOMBRE". The declaration comes from the context, else
// the first kind that binds the name, else sharedItem. A field asked of an item without a layout,
// or one its layout lacks, gives nullopt.
std::optional<SessionItem> SessionItem::find(std::string_view name, const std::vector<const CallKind*>& kinds) {
    const std::string wanted = upperName(name);
    const size_t point = wanted.find('.');
    const std::string own = wanted.substr(0, point);
    SessionItem item;
    item.name_ = wanted;
    item.context_ = bindingNamed(contextItems(), own);
    if (item.context_) item.item_ = item.context_->item;
    // Runs through every kind even when the declaration is already known, because settable,
    // answeredBy and onlyKept depend on the full lists.
    for (const CallKind* k : kinds) {
        const ItemBinding* reads = bindingNamed(k->requestItems, own);
        const ItemBinding* answers = bindingNamed(k->answerItems, own);
        if (reads) item.readers_.push_back(k);
        if (answers) item.answerers_.push_back(k);
        if (!item.item_ && (reads || answers)) item.item_ = (reads ? reads : answers)->item;
    }
    if (!item.item_) item.item_ = sharedItem(own);   // one a screen keeps as its own
    if (!item.item_) return std::nullopt;
    if (point == std::string::npos) return item;
    if (!item.item_->layout) return std::nullopt;
    item.field_ = item.item_->layout->field(wanted.substr(point + 1));
    if (!item.field_) return std::nullopt;
    return item;
}

// Context items come first, then each kind's in order; a name bound in several places is listed
// once, where it first appears. Items only a screen keeps are left out, though find accepts them.
std::vector<std::string> SessionItem::names() {
    std::vector<std::string> out;
    auto add = [&out](std::string_view name) {
        if (std::find(out.begin(), out.end(), name) == out.end()) out.emplace_back(name);
    };
    for (const ItemBinding& b : contextItems()) add(b.name());
    for (const CallKind* k : allCallKinds()) {
        for (const ItemBinding& b : k->requestItems) add(b.name());
        for (const ItemBinding& b : k->answerItems) add(b.name());
    }
    return out;
}

bool SessionItem::numeric() const { return field_ ? isNumericField(*field_) : item_->numeric(); }

bool SessionItem::secret() const {
    if (field_) return field_->accessKey;
    if (!item_->layout) return false;
    for (const Field* f : item_->layout->fields)
        if (f && f->accessKey) return true;
    return false;
}

bool SessionItem::settable() const { return context_ || !readers_.empty(); }

std::string SessionItem::answeredBy() const {
    std::string out;
    // A kind without a form name is listed under its own name.
    for (const CallKind* k : answerers_)
        out += (out.empty() ? "" : ", ") + std::string(k->form.empty() ? k->name : k->form);
    return out;
}

std::string SessionItem::get(const Session& s) const {
    if (!field_) return valueOf(s, *item_);
    return fieldValue(Record(*item_->layout, valueOf(s, *item_)), *field_);
}

namespace {

constexpr const char* kNoScreenKeepsIt = "only a screen keeps it as its own, and none that does is open";

} // namespace

std::optional<std::string> SessionItem::unheld(const std::vector<Form*>& open) const {
    if (!onlyKept() || innermostBinding(open, item_->name)) return std::nullopt;
    return kNoScreenKeepsIt;
}

std::optional<std::string> SessionItem::set(Session& s, std::string_view value, const std::vector<Form*>& open) const {
    // A binding on an open form lifts both refusals below. RESPUESTA-FISCAL, which is only
    // answered, is refused with no form open but can be set while an open form binds it.
    const ItemBinding* bound = innermostBinding(open, item_->name);
    if (!bound && onlyKept()) return kNoScreenKeepsIt;
    if (!bound && !settable()) return "it is only answered (by " + answeredBy() + "): no form opened by name reads it";
    // The whole value: a field is set in the record it belongs to.
    std::string whole(value);
    if (field_) {
        // The field is changed in a separate record built from the area's current bytes, so the
        // other fields keep their values and a refusal leaves the session untouched. The whole
        // record is then what gets checked and written.
        Record rec(*item_->layout, valueOf(s, *item_));
        if (auto refused = setFieldValue(rec, *field_, value)) return refused;
        whole = rec.bytes();
    } else if (auto refused = item_->refuses(value)) {
        return refused;
    }
    // As the innermost form that binds it reads it back.
    if (bound)
        if (auto refused = bound->shows(std::string(whole), whole)) return refused;
    writeValue(s, *item_, whole);
    return std::nullopt;
}

std::string SessionItem::shown(std::string_view value) const {
    // A key field gives four asterisks whatever its length. In a record area the mask keeps
    // positions: in REG-USR-PAR bytes 1 to 12 become asterisks and NOMBRE still starts at 13.
    if (field_) return field_->accessKey ? std::string(4, '*') : std::string(value);
    return item_->layout ? withAccessKeysMasked(*item_->layout, value) : std::string(value);
}

// Goes straight to writeValue, without the checks of SessionItem::set, and leaves the kind's
// answer-only items as they were.
void giveRequest(Session& s, const CallSlot& slot) {
    for (const ItemBinding& b : slot.kind().requestItems) writeValue(s, *b.item, b.get(slot.request()));
}

} // namespace ludramek
